#include "screens/ScreenScript.h"

#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenServices.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
constexpr int32_t kUntilFrames = 600;
constexpr int32_t kMostInputFrames = 64;

struct SVerb
{
    const char* verb;
    size_t words;
};

constexpr SVerb kVerbs[] = {{"frames", 1}, {"click", 2}, {"rightclick", 2}, {"key", 1},
                            {"type", 1},   {"until", 2}, {"expect", 2},     {"shot", 1}};

bool Number(const std::string& word, int32_t* value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, *value);
    return error == std::errc() && stop == end;
}

bool Numbers(const std::vector<std::string>& words, size_t first, int32_t* values, size_t count)
{
    for (size_t index = 0; index < count; ++index)
        if (first + index >= words.size() || !Number(words[first + index], &values[index]))
            return false;
    return true;
}

int32_t CurrentState(CCoreApplication& application)
{
    CCoreStateMachine* machine = application.GetStateMachine();
    return machine ? machine->GetCurrentStateId() : -1;
}

bool HasGameObjects()
{
    CLexavant2_Application* application = ScreenApplication();
    return application && application->HasGameObjects();
}

// The next game's seats in the words of "expect setup".
std::vector<std::string> SetupSeats()
{
    std::vector<std::string> seats;
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* game = application ? application->GetGameHandler() : nullptr;
    for (int32_t seat = 0; game && seat < kGameSetupSeats; ++seat)
    {
        if (!game->GetPlayerListEntry(seat))
            break;
        const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[seat];
        std::string words = std::string(entry.m_name) + ":" + std::to_string(entry.m_kind);
        if (entry.m_kind == PT_AI)
            words += ":" + std::to_string(entry.m_strength) + ":" +
                     std::to_string(game->GetPlayerListId(seat));
        seats.push_back(words);
    }
    return seats;
}

std::string Picture(const std::string& folder, const std::string& name)
{
    return (folder.empty() ? std::string(".") : folder) + "/" + name + ".png";
}
} // namespace

void TakeWaitingInput(const std::function<void()>& frame)
{
    CPlatMessage message;
    for (int32_t count = 0; count < kMostInputFrames; ++count)
    {
        frame();
        if (!PlatPeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}

bool CScreenScript::Read(const std::string& path, CScreenScript* script, std::string* error)
{
    std::ifstream in(path);
    if (!in)
    {
        *error = "cannot read " + path;
        return false;
    }
    CScreenScript read;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        std::istringstream words(text.substr(0, text.find('#')));
        SCommand command;
        command.line = line;
        if (!(words >> command.verb))
            continue;
        for (std::string word; words >> word;)
            command.words.push_back(word);
        const SVerb* known = nullptr;
        for (const SVerb& verb : kVerbs)
            if (command.verb == verb.verb)
                known = &verb;
        if (!known)
        {
            *error = path + ":" + std::to_string(line) + ": unknown command " + command.verb;
            return false;
        }
        if (command.words.size() < known->words)
        {
            *error = path + ":" + std::to_string(line) + ": too few words for " + command.verb;
            return false;
        }
        read.m_commands.push_back(command);
    }
    *script = std::move(read);
    return true;
}

bool CScreenScript::Play(CCoreApplication& application, const std::function<void()>& frame,
                         const std::string& pictureFolder, std::string* error) const
{
    for (const SCommand& command : m_commands)
    {
        std::string what;
        if (PlayCommand(application, frame, command, pictureFolder, &what))
            continue;
        *error = "line " + std::to_string(command.line) + ": " + command.verb + ": " + what;
        if (command.verb == "expect" || command.verb == "until")
            WriteScreenPicture(application, Picture(pictureFolder, "failed"));
        return false;
    }
    return true;
}

bool CScreenScript::PlayCommand(CCoreApplication& application, const std::function<void()>& frame,
                                const SCommand& command, const std::string& pictureFolder,
                                std::string* what) const
{
    const std::string& verb = command.verb;
    const std::vector<std::string>& words = command.words;
    int32_t values[3] = {};
    if (verb == "frames")
    {
        if (!Numbers(words, 0, values, 1) || values[0] < 0)
            return *what = "not a frame count", false;
        for (int32_t count = 0; count < values[0]; ++count)
            frame();
        return true;
    }
    if (verb == "click" || verb == "rightclick")
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        if (!Numbers(words, 0, values, 2))
            return *what = "not a menu and item", false;
        if (!ScreenItemRect(int16_t(values[0]), int16_t(values[1]), &x, &y, &width, &height) ||
            width <= 0 || height <= 0)
            return *what = "no item " + words[0] + " " + words[1] + " on the screen", false;
        const uint32_t button = verb == "click" ? 1 : 3;
        int32_t atX = x + width / 2, atY = y + height / 2;
        PlatPictureToWindowPoint(&atX, &atY);
        PlatInjectMouseMove(atX, atY);
        PlatInjectMouseButton(button, true, atX, atY);
        TakeWaitingInput(frame);
        PlatInjectMouseButton(button, false, atX, atY);
        TakeWaitingInput(frame);
        return true;
    }
    if (verb == "key" || verb == "type")
    {
        const bool played = verb == "key" ? PlatInjectKey(words[0].c_str(), true, 0) &&
                                                PlatInjectKey(words[0].c_str(), false, 0)
                                          : PlatInjectText(words[0].c_str());
        if (!played)
            return *what = "the window system refused " + words[0], false;
        TakeWaitingInput(frame);
        return true;
    }
    if (verb == "until")
    {
        const bool state = words[0] == "state";
        const bool seats = words[0] == "seats";
        const bool rows = words[0] == "rows";
        const size_t numbers = state || seats ? 1 : rows ? 2 : 0;
        if ((numbers == 0 && words[0] != "objects") || !Numbers(words, 1, values, numbers))
            return *what = "only 'until state N', 'until seats N', 'until rows MENU N' or "
                           "'until objects', each with [FRAMES]",
                   false;
        const size_t limit = 1 + numbers;
        int32_t most = kUntilFrames;
        if (words.size() > limit && (!Number(words[limit], &most) || most < 0))
            return *what = "not a frame count: " + words[limit], false;
        const auto reached = [&]
        {
            if (state)
                return CurrentState(application) == values[0];
            if (seats)
                return int32_t(SetupSeats().size()) == values[0];
            if (rows)
                return CountListRows(int16_t(values[0])) >= values[1];
            return HasGameObjects();
        };
        for (int32_t count = 0; count < most && !reached(); ++count)
            frame();
        if (reached())
            return true;
        return *what = words[0] + (numbers > 0 ? " " + words[1] : "") +
                       (numbers > 1 ? " " + words[2] : "") + " not reached in " +
                       std::to_string(most) + " frames (state " +
                       std::to_string(CurrentState(application)) + ")",
               false;
    }
    if (verb == "expect")
    {
        if (words[0] == "state" && Numbers(words, 1, values, 1))
        {
            const int32_t state = CurrentState(application);
            return state == values[0] ? true : (*what = "state " + std::to_string(state), false);
        }
        if ((words[0] == "shown" || words[0] == "hidden") && Numbers(words, 1, values, 2))
        {
            int16_t shown = 0;
            GetMenuAttribute(int16_t(values[0]), int16_t(values[1]), 0, &shown);
            if ((shown != 0) == (words[0] == "shown"))
                return true;
            return *what = words[1] + " " + words[2] + " is not " + words[0], false;
        }
        if (words[0] == "asked" && Numbers(words, 1, values, 1))
        {
            auto* machine = dynamic_cast<CInterfaceStateMachine*>(application.GetStateMachine());
            const int32_t asked = machine ? machine->GetLastStateAsked() : -1;
            return asked == values[0] ? true : (*what = "asked " + std::to_string(asked), false);
        }
        if (words[0] == "setup")
        {
            const std::vector<std::string> seats = SetupSeats();
            std::string shown;
            for (const std::string& seat : seats)
                shown += (shown.empty() ? "" : " ") + seat;
            std::printf("setup %s\n", shown.c_str());
            const std::vector<std::string> expected(words.begin() + 1, words.end());
            return seats == expected ? true : (*what = "setup " + shown, false);
        }
        if (words[0] == "objects" && words[1] == "made")
            return HasGameObjects() ? true : (*what = "no game objects yet", false);
        if (words[0] == "row" && Numbers(words, 1, values, 2))
        {
            char text[GUISYS_ROW_TEXT_SIZE] = {};
            if (!GetListRowText(int16_t(values[0]), int16_t(values[1]), text))
                return *what = "no row " + words[2], false;
            std::istringstream shownWords{std::string(text)};
            std::string shown;
            for (std::string word; shownWords >> word;)
                shown += (shown.empty() ? "" : " ") + word;
            std::string expected;
            for (size_t index = 3; index < words.size(); ++index)
                expected += (expected.empty() ? "" : " ") + words[index];
            std::printf("row %s\n", text);
            return shown == expected ? true : (*what = "row reads " + shown, false);
        }
        if (words[0] == "rows" && Numbers(words, 1, values, 2))
        {
            const int32_t rows = CountListRows(int16_t(values[0]));
            return rows == values[1] ? true : (*what = std::to_string(rows) + " rows", false);
        }
        return *what = "not understood: " + words[0], false;
    }
    if (!WriteScreenPicture(application, Picture(pictureFolder, words[0])))
        return *what = "cannot write " + Picture(pictureFolder, words[0]), false;
    return true;
}
