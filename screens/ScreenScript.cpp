/*
 * Plays text scripts against the running program, one command a line, with '#' starting a comment.
 * Read checks the verbs, the least word counts and the pairing of repeats before anything is
 * played, and puts included scripts in place into one flat list. Play walks that list and stops at
 * the first command that fails. Commands inject mouse and keyboard input and call `frame` so that
 * the program can take it. A failure's reason comes up in `what`, and Play sets the line and verb
 * before it.
 */
#include "screens/ScreenScript.h"

#include "core/CoreApplication.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "plat/PlatClock.h"
#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
constexpr int32_t kMostInputFrames = 64;
constexpr int32_t kRepeatRounds = 100;
// Scripts that include each other stop here instead of reading forever.
constexpr int32_t kMostIncludes = 8;

// `words` is the least number of words after the verb. More are let through, as "type" and the
// round count of "repeat" need.
struct SVerb
{
    const char* verb;
    size_t words;
};

// A verb added here needs its own branch in PlayCommand, which treats whatever reaches its end as
// "shot".
constexpr SVerb kVerbs[] = {{"frames", 1},  {"click", 2},    {"rightclick", 2}, {"key", 1},
                            {"type", 1},    {"until", 1},    {"expect", 1},     {"shot", 1},
                            {"clickat", 2}, {"drag", 4},     {"repeat", 4},     {"end", 0},
                            {"include", 1}, {"computer", 2}, {"wait", 1}};

// A press at one point of the picture and its release at another, the pointer moving between.
void Drag(const std::function<void()>& frame, const int32_t (&points)[4])
{
    // The script gives points of the picture, but the injected events want window points, so both
    // ends are converted first.
    int32_t fromX = points[0], fromY = points[1], toX = points[2], toY = points[3];
    PlatPictureToWindowPoint(&fromX, &fromY);
    PlatPictureToWindowPoint(&toX, &toY);
    PlatInjectMouseMove(fromX, fromY);
    // Press, halfway point, end and release are each taken by frames before the next is sent, so
    // the program sees the pointer travel with the button down. A drag from window point 0, 0 to
    // 100, 60 passes through 50, 30.
    PlatInjectMouseButton(1, true, fromX, fromY);
    TakeWaitingInput(frame);
    PlatInjectMouseMove((fromX + toX) / 2, (fromY + toY) / 2);
    TakeWaitingInput(frame);
    PlatInjectMouseMove(toX, toY);
    TakeWaitingInput(frame);
    PlatInjectMouseButton(1, false, toX, toY);
    TakeWaitingInput(frame);
}

std::string Picture(const std::string& folder, const std::string& name)
{
    // An empty folder stands for the current one: the name "failed" becomes "./failed.png".
    return (folder.empty() ? std::string(".") : folder) + "/" + name + ".png";
}
} // namespace

bool CScreenScript::Number(const std::string& word, int32_t* value)
{
    const char* end = word.data() + word.size();
    // The whole word must be a number: "12x" stops early, "" and "+5" are errors, and so is a
    // value beyond 32 bits, while "-5" passes. A false answer may still have changed *value, as
    // "12x" leaves 12 there.
    const auto [stop, error] = std::from_chars(word.data(), end, *value);
    return error == std::errc() && stop == end;
}

bool CScreenScript::Numbers(const std::vector<std::string>& words, size_t first, int32_t* values,
                            size_t count)
{
    // A missing word and a word that is no number fail alike, so optional words have to be tested
    // by the caller.
    for (size_t index = 0; index < count; ++index)
        if (first + index >= words.size() || !Number(words[first + index], &values[index]))
            return false;
    return true;
}

bool CScreenScript::IsShown(int32_t menu, int32_t item)
{
    int16_t shown = 0;
    GetMenuAttribute(int16_t(menu), int16_t(item), 0, &shown);
    return shown != 0;
}

// Runs at least one frame, then more while messages are waiting. The limit of 64 frames keeps a
// queue that refills all the time from holding the script forever.
void TakeWaitingInput(const std::function<void()>& frame)
{
    CPlatMessage message;
    for (int32_t count = 0; count < kMostInputFrames; ++count)
    {
        frame();
        // PM_NOREMOVE only looks at the queue; the message stays there for the next frame to take.
        if (!PlatPeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}

namespace
{
// A press and a release at a point of the 800 x 600 picture, each taken by the frames it needs.
void ClickPoint(uint32_t button, int32_t x, int32_t y, const std::function<void()>& frame)
{
    PlatPictureToWindowPoint(&x, &y);
    PlatInjectMouseMove(x, y);
    PlatInjectMouseButton(button, true, x, y);
    // Frames run between press and release, so that the program meets the button held down before
    // it comes up again.
    TakeWaitingInput(frame);
    PlatInjectMouseButton(button, false, x, y);
    TakeWaitingInput(frame);
}
} // namespace

bool CScreenScript::Read(const std::string& path, CScreenScript* script, std::string* error)
{
    // Everything is read into a local script, and *script is replaced only at the end, so a failed
    // read leaves the caller's script as it was.
    CScreenScript read;
    if (!ReadLines(path, 0, &read.m_commands, error))
        return false;
    bool inRepeat = false;
    for (const SCommand& command : read.m_commands)
    {
        const bool opens = command.verb == "repeat", closes = command.verb == "end";
        if ((opens && inRepeat) || (closes && !inRepeat))
        {
            *error = path + ":" + std::to_string(command.line) + ": " + command.verb +
                     (opens ? " inside a repeat" : " without a repeat");
            return false;
        }
        // Traced over repeat, click, end: true, still true, false. Repeats do not nest, so one
        // flag is enough.
        inRepeat = opens || (inRepeat && !closes);
    }
    // Play relies on this test: it looks for the "end" of a repeat without watching for the end of
    // the list.
    if (inRepeat)
    {
        *error = path + ": a repeat without its end";
        return false;
    }
    *script = std::move(read);
    return true;
}

bool CScreenScript::ReadLines(const std::string& path, int32_t depth,
                              std::vector<SCommand>* commands, std::string* error)
{
    // The script itself has depth 0, so files at depth 8 are still read and depth 9 is refused.
    if (depth > kMostIncludes)
    {
        *error = path + ": included more than " + std::to_string(kMostIncludes) + " deep";
        return false;
    }
    std::ifstream in(path);
    if (!in)
    {
        *error = "cannot read " + path;
        return false;
    }
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        // Without a '#', find gives npos and substr takes the whole line. A '#' can therefore not
        // be typed by a script: "type a#b" types "a".
        std::istringstream words(text.substr(0, text.find('#')));
        SCommand command;
        command.line = line;
        // Blank lines and lines of comment alone give no command but are still counted, so the
        // line numbers in messages match the file.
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
        if (command.verb != "include")
        {
            commands->push_back(command);
            continue;
        }
        // The name is taken from the folder of the including script, not the current one, so
        // nested includes work from wherever the program was started. An absolute path replaces
        // that folder.
        const std::filesystem::path included =
            std::filesystem::path(path).parent_path() / command.words[0];
        // The inner call has already set *error, with the path of the included file.
        if (!ReadLines(included.string(), depth + 1, commands, error))
            return false;
    }
    return true;
}

bool CScreenScript::Play(CCoreApplication& application, const std::function<void()>& frame,
                         const std::string& pictureFolder, std::string* error) const
{
    for (size_t index = 0; index < m_commands.size(); ++index)
    {
        const SCommand& command = m_commands[index];
        std::string what;
        bool played = true;
        if (command.verb == "repeat")
        {
            // The search is bounded by the rule Read enforces, that each repeat has its "end"
            // further down.
            size_t end = index + 1;
            while (m_commands[end].verb != "end")
                ++end;
            played = PlayRepeat(application, frame, index, end, pictureFolder, &what);
            // The loop's own step then goes past the "end": with a repeat at 3 and its end at 6,
            // command 7 is next.
            index = end;
        }
        else
            played = PlayCommand(application, frame, command, pictureFolder, &what);
        if (played)
            continue;
        *error = "line " + std::to_string(command.line) + ": " + command.verb + ": " + what;
        // For commands that depend on what is on the screen, a picture is kept to show what was
        // there instead. Whether it could be written is not reported, so the error stays that of
        // the command.
        if (command.verb == "expect" || command.verb == "until" || command.verb == "repeat")
            WriteScreenPicture(application, Picture(pictureFolder, "failed"));
        return false;
    }
    return true;
}

bool CScreenScript::PlayRepeat(CCoreApplication& application, const std::function<void()>& frame,
                               size_t first, size_t end, const std::string& pictureFolder,
                               std::string* what) const
{
    const std::vector<std::string>& words = m_commands[first].words;
    int32_t values[2] = {};
    // The comma form used here and below sets the text first and then returns false.
    if (words[0] != "until" || words[1] != "shown" || !Numbers(words, 2, values, 2))
        return *what = "only 'repeat until shown MENU ITEM [ROUNDS]'", false;
    int32_t rounds = kRepeatRounds;
    if (words.size() > 4 && (!Number(words[4], &rounds) || rounds < 0))
        return *what = "not a round count: " + words[4], false;
    // The item is looked at before each round, not within one: if it is already shown, nothing is
    // played, and a round once begun is played to its end. With 0 rounds this only asks whether
    // the item is shown.
    for (int32_t round = 0; round < rounds && !IsShown(values[0], values[1]); ++round)
        for (size_t index = first + 1; index < end; ++index)
            if (!PlayCommand(application, frame, m_commands[index], pictureFolder, what))
                return *what = "line " + std::to_string(m_commands[index].line) + ": " +
                               m_commands[index].verb + ": " + *what,
                       false;
    // The loop ends on the round count without looking again, so an item that appeared in the last
    // round is found only here.
    if (IsShown(values[0], values[1]))
        return true;
    return *what =
               words[2] + " " + words[3] + " not shown after " + std::to_string(rounds) + " rounds",
           false;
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
        // A count of 0 is allowed and runs no frame.
        if (!Numbers(words, 0, values, 1) || values[0] < 0)
            return *what = "not a frame count", false;
        for (int32_t count = 0; count < values[0]; ++count)
            frame();
        return true;
    }
    if (verb == "wait")
    {
        if (!Numbers(words, 0, values, 1) || values[0] < 0)
            return *what = "not a time in milliseconds", false;
        // Wall time, as a person waits: the program's clock steps with the frames, but the
        // computer's delay and search take their time on threads of their own.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(values[0]);
        while (std::chrono::steady_clock::now() < end)
        {
            // Frames go on during the wait so that the program stays alive, and the short sleep
            // leaves processor time to the other threads.
            frame();
            PlatSleep(1);
        }
        return true;
    }
    if (verb == "click" || verb == "rightclick")
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        if (!Numbers(words, 0, values, 2))
            return *what = "not a menu and item", false;
        // An item without width or height has no point to click, so it fails like one that is not
        // there.
        if (!ScreenItemRect(int16_t(values[0]), int16_t(values[1]), &x, &y, &width, &height) ||
            width <= 0 || height <= 0)
            return *what = "no item " + words[0] + " " + words[1] + " on the screen", false;
        // Button 1 is the left and 3 the right one. The click goes to the middle: x 100 and width
        // 41 give 120.
        ClickPoint(verb == "click" ? 1 : 3, x + width / 2, y + height / 2, frame);
        return true;
    }
    if (verb == "clickat")
    {
        if (!Numbers(words, 0, values, 2))
            return *what = "not a point X Y", false;
        ClickPoint(1, values[0], values[1], frame);
        return true;
    }
    if (verb == "drag")
    {
        // A drag needs four numbers, one more than `values` holds.
        int32_t points[4] = {};
        if (!Numbers(words, 0, points, 4))
            return *what = "not two points", false;
        Drag(frame, points);
        return true;
    }
    if (verb == "computer")
    {
        COrvexGameEventHandler* game = ScreenGameHandler();
        CGameController* controller = game ? game->GetGameController() : nullptr;
        // The words are checked before the controller, so a mistyped command is reported as such
        // even when no game handler exists.
        if (words[0] != "delay" || !Numbers(words, 1, values, 1) || values[0] < 0)
            return *what = "only 'computer delay MS'", false;
        if (!controller)
            return *what = "no game handler", false;
        controller->SetComputerDelay(uint32_t(values[0]));
        return true;
    }
    if (verb == "key" || verb == "type")
    {
        // The line was split at blanks, so "type" joins its words again with one blank each;
        // several blanks in the script become one.
        std::string text = words[0];
        for (size_t word = 1; verb == "type" && word < words.size(); ++word)
            text += " " + words[word];
        // A key is pressed and released; when the press is refused, no release is sent.
        const bool played = verb == "key" ? PlatInjectKey(words[0].c_str(), true, 0) &&
                                                PlatInjectKey(words[0].c_str(), false, 0)
                                          : PlatInjectText(text.c_str());
        if (!played)
            return *what = "the window system refused " + words[0], false;
        TakeWaitingInput(frame);
        return true;
    }
    // "until" gets `frame`, so it can let the program go on; "expect" below does not, and judges
    // the screen as it stands.
    if (verb == "until")
        return PlayUntil(application, frame, words, what);
    if (verb == "expect")
        return PlayExpect(application, words, what);
    // Only "shot" is left here: includes were replaced by their commands in ReadLines, and Play
    // and PlayRepeat handle "repeat" and "end" themselves.
    if (!WriteScreenPicture(application, Picture(pictureFolder, words[0])))
        return *what = "cannot write " + Picture(pictureFolder, words[0]), false;
    return true;
}
