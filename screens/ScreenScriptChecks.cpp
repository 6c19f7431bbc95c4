/*
 * Carries out the waiting and the checking commands of a script: PlayUntil runs frames until a
 * condition holds, while PlayExpect tests a condition once and runs no frame. Both take the
 * command's words after its verb, so words[0] names the condition and has to exist. The helpers
 * before them read the running program through the Screen functions and the menu calls, and give
 * -1, false or empty text while the application or the game is missing, so a script may wait for
 * things not yet created. A failure returns false with its reason in *what.
 */
#include "screens/ScreenScript.h"

#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatClock.h"
#include "plat/PlatUserHome.h"
#include "screens/BagIcons.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"
#include "wordgame/Referee.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// The limit of a wait that names no count of its own. A wait for a text has no place for one, so
// it keeps this limit.
constexpr int32_t kUntilFrames = 3000;
// Every seat's scoreboard row is a menu of its own, numbered upward from here: seat 0 is menu 11,
// seat 2 is menu 13. The score and the turn marker have the same item numbers in each of these
// menus.
constexpr int32_t kScoreboardFirstRow = 11;
constexpr int16_t kScoreItem = 2;
constexpr int16_t kTurnMarkerItem = 5;
constexpr int16_t kBagMenu = 3;

// Gives -1 while there is no state machine, so a wait for a screen goes on instead of failing at
// startup.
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
    COrvexGameEventHandler* game = ScreenGameHandler();
    for (int32_t seat = 0; game && seat < kGameSetupSeats; ++seat)
    {
        // The list ends at the first seat without an entry. A filled seat behind a gap would not
        // be counted by "until seats" nor listed by "expect setup".
        if (!game->GetPlayerListEntry(seat))
            break;
        const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[seat];
        std::string words = std::string(entry.m_name) + ":" + std::to_string(entry.m_kind);
        // A person's seat stays NAME:KIND; a computer's gains two fields, so strength 3 and ID 7
        // add ":3:7".
        if (entry.m_kind == PT_AI)
            words += ":" + std::to_string(entry.m_strength) + ":" +
                     std::to_string(game->GetPlayerListId(seat));
        seats.push_back(words);
    }
    return seats;
}

// True as well when no game is in progress, so that a script waiting for its turn does not hang on
// a finished game. Without a game handler it is false and the wait goes on.
bool IsPersonsTurnOrOver()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    return game && (!game->IsGameInProgress() || bool(game->GetRequest(REQUEST_GET_MOVE)));
}

// The scoreboard's scores and the referee's, each "SCORE SCORE...", for "expect scores".
void Scores(std::string* shown, std::string* referee)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    CGameController* controller = game ? game->GetGameController() : nullptr;
    // Both strings stay as the caller passed them. Callers pass empty ones and must not take two
    // equal empty strings for agreement.
    if (!controller)
        return;
    // One copy serves the whole loop, so the seat count and the referee's scores belong to the
    // same moment. The scoreboard is read from the menus separately and may lag behind it.
    const CGameState state = controller->GetReferee().CopyGameState();
    for (int32_t seat = 0; seat < state.GetPlayerCount(); ++seat)
    {
        // Zeroed for each seat, so a text that is not filled in reads as empty. With scores 12 and
        // 8 and no text for seat 1, "12 " is compared with "12 8" and differs.
        char text[64] = {};
        GetMenuItemText(int16_t(kScoreboardFirstRow + seat), kScoreItem, text,
                        int32_t(sizeof text));
        *shown += (seat ? " " : "") + std::string(text);
        *referee += (seat ? " " : "") + std::to_string(state.GetPlayerScore(seat));
    }
}

// The letters from a cell on, across or down, as the board shows them and as the referee's
// board holds them, each upper case with '.' for an empty cell, for "expect board". Rows and
// columns count from 1 at the top left. A handler without a referee (the review replays a
// recorded game itself) gives the shown letters as the referee's.
// False when no board is on the screen.
bool BoardLetters(int32_t row, int32_t column, bool across, size_t count, std::string* shown,
                  std::string* referee)
{
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    CGameController* controller = handler ? handler->GetGameController() : nullptr;
    CPlaySurface* surface = ScreenPlaySurface();
    // A missing board is the one failure here; a missing controller merely leaves the referee's
    // side to repeat the shown letters.
    if (!surface || !surface->m_board)
        return false;
    const CGameState state = controller ? controller->GetReferee().CopyGameState() : CGameState();
    // Code 0 is an empty cell. Otherwise the low seven bits give the letter, so 97 and 225 both
    // become 'A'; the mask also keeps the argument within the range toupper accepts.
    const auto letter = [](int32_t code) { return code ? char(std::toupper(code & 127)) : '.'; };
    for (size_t index = 0; index < count; ++index)
    {
        // Turns the script's count from 1 into indexes from 0 and steps along one axis. Row 8,
        // column 3, down, index 2 gives cell row 9 and cell column 2.
        const int32_t cellRow = row - 1 + (across ? 0 : int32_t(index));
        const int32_t cellColumn = column - 1 + (across ? int32_t(index) : 0);
        // Letters past the edge end the reading before GetLetter is called with a bad index. The
        // results are then shorter than the expected letters, so the check fails.
        if (cellRow < 0 || cellColumn < 0 || cellRow >= kBoardCells || cellColumn >= kBoardCells)
            break;
        *shown += letter(surface->m_board->GetLetter(cellRow, cellColumn));
        *referee += controller ? letter(state.GetLetter(cellRow, cellColumn)) : shown->back();
    }
    return true;
}

// The name of the seat the referee asks to move, and whether the scoreboard marks that row
// and no other, for "expect turn".
std::string SeatOnTurn(bool* marked)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    CGameController* controller = game ? game->GetGameController() : nullptr;
    if (!controller)
        return *marked = false, std::string();
    const CGameState state = controller->GetReferee().CopyGameState();
    // The mark starts as "somebody is on turn" and survives the loop only if every row agrees.
    // With seat 1 of three on turn, the markers have to read off, on, off; a second lit row spoils
    // it as much as a missing one.
    const int32_t onTurn = state.GetSeatOnTurn();
    *marked = onTurn >= 0;
    for (int32_t seat = 0; seat < state.GetPlayerCount(); ++seat)
    {
        int16_t shown = 0;
        GetMenuAttribute(int16_t(kScoreboardFirstRow + seat), kTurnMarkerItem, 0, &shown);
        *marked = *marked && (shown != 0) == (seat == onTurn);
    }
    // Also keeps the index inside the setup's seat array. The empty name is reported as "nobody"
    // by "expect turn".
    if (onTurn < 0 || onTurn >= kGameSetupSeats)
        return std::string();
    return controller->GetSetup().m_seats[onTurn].m_name;
}

// The bag's count and the number of its icons shown (menu 3, items 1-100), for "expect bag".
void BagCounts(int32_t* count, int32_t* icons)
{
    // Without the game interface the count is -1, which no real tile count equals, so "expect bag
    // 0" does not pass merely because nothing is there.
    CLexavant2_Application* application = ScreenApplication();
    auto* ui =
        application ? dynamic_cast<CGameInterface*>(application->GetGameInterface()) : nullptr;
    *count = ui ? ui->GetBagCount() : -1;
    *icons = 0;
    // Counts the icons by their own shown attribute, independently of the bag's count, so the
    // caller can detect the two drifting apart.
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
    {
        int16_t shown = 0;
        GetMenuAttribute(kBagMenu, icon, 0, &shown);
        *icons += shown != 0 ? 1 : 0;
    }
}

// The buffer starts zeroed, so an item whose text is not filled in gives an empty string.
std::string ItemText(int16_t menu, int16_t item)
{
    char text[512] = {};
    GetMenuItemText(menu, item, text, int32_t(sizeof text));
    return text;
}

// The score the scoreboard shows for a seat, when the referee has the same; empty otherwise.
std::string SeatScore(int32_t seat)
{
    // Compares the scores of all seats, not just the one asked for: a wait for one seat lasts
    // until the whole scoreboard has caught up with the referee. From "12 8 30", seat 1 gives "8";
    // a seat past the end gives an empty string, which equals no number.
    std::string shown, referee;
    Scores(&shown, &referee);
    std::istringstream words(shown == referee ? shown : std::string());
    std::string word;
    for (int32_t index = 0; index <= seat && words >> word; ++index)
        if (index == seat)
            return word;
    return {};
}

// The argument last is an index one past the end, not a count. From the words text, 3, 5, New,
// game, joining from 3 gives "New game", and joining from 0 with last 3 gives "text 3 5".
std::string Joined(const std::vector<std::string>& words, size_t first, size_t last = SIZE_MAX)
{
    std::string text;
    for (size_t index = first; index < words.size() && index < last; ++index)
        text += (index > first ? " " : "") + words[index];
    return text;
}

// The text with each run of blanks and line breaks made one blank, as a script writes it.
std::string SingleBlanks(const std::string& text)
{
    std::string squeezed;
    for (const char c : text)
    {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // above 127 can have.
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            squeezed += c;
        else if (!squeezed.empty() && squeezed.back() != ' ')
            squeezed += ' ';
    }
    // The loop never adds two blanks in a row, so removing one is enough.
    if (!squeezed.empty() && squeezed.back() == ' ')
        squeezed.pop_back();
    return squeezed;
}
} // namespace

bool CScreenScript::PlayUntil(CCoreApplication& application, const std::function<void()>& frame,
                              const std::vector<std::string>& words, std::string* what)
{
    int32_t values[3] = {};
    const bool state = words[0] == "state", shown = words[0] == "shown", turn = words[0] == "turn",
               seats = words[0] == "seats", rows = words[0] == "rows",
               ticked = words[0] == "ticked", score = words[0] == "score",
               text = words[0] == "text", drawn = words[0] == "drawn";
    // How many numbers follow the condition's name. Turn and objects take none, but so does an
    // unknown word, which is why the next test has to name those two.
    const size_t numbers = state || seats                                      ? 1
                           : shown || rows || ticked || score || text || drawn ? 2
                                                                               : 0;
    if ((numbers == 0 && !turn && words[0] != "objects") || !Numbers(words, 1, values, numbers))
        return *what = "only 'until state N', 'until shown MENU ITEM', 'until turn', "
                       "'until seats N', 'until rows MENU N', 'until ticked MENU ITEM', "
                       "'until score SEAT N', 'until drawn MENU ITEM' or 'until objects', "
                       "each with [FRAMES], or 'until text MENU ITEM TEXT'",
               false;
    // Index of the first word after the condition and its numbers. In "shown 3 5 200" it is 3, the
    // place of the frame count; for a text wait it is where the expected text begins.
    const size_t limit = 1 + numbers;
    int32_t most = kUntilFrames;
    // A text wait is left out because its words from here on are text, even if they look like a
    // number. A count of 0 is allowed and tests the condition without running a frame.
    if (!text && words.size() > limit && (!Number(words[limit], &most) || most < 0))
        return *what = "not a frame count: " + words[limit], false;
    // Reads the program afresh at every call, so nothing found in one frame is carried into the
    // next.
    const auto reached = [&]
    {
        if (state)
            return CurrentState(application) == values[0];
        if (shown)
            return IsShown(values[0], values[1]);
        // Seats have to match exactly, so a wait for 2 does not end at 3, whereas the rows below
        // need only reach their number.
        if (seats)
            return int32_t(SetupSeats().size()) == values[0];
        if (rows)
            return CountListRows(int16_t(values[0])) >= values[1];
        if (ticked)
            return IsItemValueSet(int16_t(values[0]), int16_t(values[1]));
        if (score)
            return SeatScore(values[0]) == std::to_string(values[1]);
        if (text)
            return SingleBlanks(ItemText(int16_t(values[0]), int16_t(values[1]))) ==
                   Joined(words, limit);
        if (drawn)
            return IsMenuItemDrawn(int16_t(values[0]), int16_t(values[1]));
        // What is left is turn or objects; the check of the words has ruled out anything else.
        return turn ? IsPersonsTurnOrOver() : HasGameObjects();
    };
    // A frame that leaves the wait unreached is followed by a millisecond's pause: what is
    // waited for often happens on another thread or machine, which a loaded computer runs
    // late, and headless frames are far shorter than a millisecond.
    for (int32_t count = 0; count < most && !reached(); ++count)
    {
        // The condition is tested before the first frame, so one that already holds costs none. At
        // the default limit, a wait that fails spends about three seconds in pauses besides the
        // time of its frames.
        frame();
        if (!reached())
            PlatSleep(1);
    }
    // Asked again because the loop also ends at its limit, and the condition may have come true
    // during the last pause.
    if (reached())
        return true;
    // Names the condition without its frame count, followed by the current screen, as in "state 7
    // not reached in 3000 frames (state 4)".
    return *what = Joined(words, 0, limit) + " not reached in " + std::to_string(most) +
                   " frames (state " + std::to_string(CurrentState(application)) + ")",
           false;
}

// Tries the forms one after another. A form whose numbers are missing or malformed does not match
// and falls through to "not understood" at the end. The comma expressions store the message and
// yield false.
bool CScreenScript::PlayExpect(CCoreApplication& application, const std::vector<std::string>& words,
                               std::string* what)
{
    int32_t values[3] = {};
    if (words[0] == "state" && Numbers(words, 1, values, 1))
    {
        const int32_t state = CurrentState(application);
        return state == values[0] ? true : (*what = "state " + std::to_string(state), false);
    }
    if ((words[0] == "shown" || words[0] == "hidden") && Numbers(words, 1, values, 2))
    {
        // Starts at 0, so an item that is not loaded counts as hidden.
        int16_t shown = 0;
        GetMenuAttribute(int16_t(values[0]), int16_t(values[1]), 0, &shown);
        if ((shown != 0) == (words[0] == "shown"))
            return true;
        return *what = words[1] + " " + words[2] + " is not " + words[0], false;
    }
    if ((words[0] == "ticked" || words[0] == "unticked") && Numbers(words, 1, values, 2))
    {
        if (IsItemValueSet(int16_t(values[0]), int16_t(values[1])) == (words[0] == "ticked"))
            return true;
        return *what = words[1] + " " + words[2] + " is not " + words[0], false;
    }
    if (words[0] == "option" && words.size() == 3 && Numbers(words, 2, values, 1))
    {
        // The key has to be a named variable: GetAnsi's pointer is used in the next call, and the
        // string must outlive it.
        CCoreString key = application.GetSettings().m_registryKeyPath;
        const int64_t value = ReadOptionDwordIfPresent(key.GetAnsi(), words[1].c_str());
        return value == values[0] ? true
                                  : (*what = words[1] + " is " + std::to_string(value), false);
    }
    if (words[0] == "asked" && Numbers(words, 1, values, 1))
    {
        // A machine of another type gives a null pointer here and is reported as -1.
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
        // Seats are compared in order and in number. "expect setup" without any seats therefore
        // passes only while the next game has none.
        const std::vector<std::string> expected(words.begin() + 1, words.end());
        return seats == expected ? true : (*what = "setup " + shown, false);
    }
    if (words[0] == "text" && Numbers(words, 1, values, 2))
    {
        // The shown text is squeezed before the comparison because the script's words are joined
        // by single blanks. Without words after the item, the item's text has to be empty.
        const std::string text = SingleBlanks(ItemText(int16_t(values[0]), int16_t(values[1])));
        return Joined(words, 3) == text ? true : (*what = "text " + text, false);
    }
    if (words[0] == "scores")
    {
        std::string shown, referee;
        Scores(&shown, &referee);
        std::printf("scores %s\n", shown.c_str());
        // The test for empty text comes first, as without a game both strings are empty and would
        // otherwise pass as equal.
        if (shown.empty() || shown != referee)
            return *what = "scoreboard " + shown + ", referee " + referee, false;
        const std::vector<std::string> expected(words.begin() + 1, words.end());
        return expected.empty() || Joined(words, 1) == shown ? true
                                                             : (*what = "scores " + shown, false);
    }
    if (words[0] == "board" && words.size() == 5 && Numbers(words, 1, values, 2) &&
        (words[3] == "across" || words[3] == "down"))
    {
        // BoardLetters gives upper case, so the script's letters are raised to match. Their number
        // also decides how many cells are read.
        std::string expected = words[4], shown, referee;
        for (char& letter : expected)
            letter = char(std::toupper(uint8_t(letter)));
        if (!BoardLetters(values[0], values[1], words[3] == "across", expected.size(), &shown,
                          &referee))
            return *what = "no board on the screen", false;
        std::printf("board %s, referee %s\n", shown.c_str(), referee.c_str());
        return shown == expected && referee == expected
                   ? true
                   : (*what = "board " + shown + ", referee " + referee, false);
    }
    if (words[0] == "turn" && words.size() > 1)
    {
        // The name is compared before the marker, so a failure tells a wrong player apart from a
        // wrong mark. A name of several words is joined by single blanks.
        bool marked = false;
        const std::string name = SeatOnTurn(&marked);
        if (name != Joined(words, 1))
            return *what = "the referee asks " + (name.empty() ? "nobody" : name) + " to move",
                   false;
        return marked ? true : (*what = "the scoreboard marks another row", false);
    }
    if (words[0] == "bag" && Numbers(words, 1, values, 1))
    {
        int32_t count = 0, icons = 0;
        BagCounts(&count, &icons);
        if (count == values[0] && icons == values[0])
            return true;
        return *what = "the bag counts " + std::to_string(count) + " tiles and shows " +
                       std::to_string(icons) + " icons",
               false;
    }
    if (words[0] == "rack" && words.size() == 2 && (words[1] == "hidden" || words[1] == "shown"))
    {
        const CPlaySurface* surface = ScreenPlaySurface();
        if (!surface || !surface->m_rack)
            return *what = "no rack on the screen", false;
        if (surface->m_rack->IsHidden() == (words[1] == "hidden"))
            return true;
        return *what = "the rack is not " + words[1], false;
    }
    // Reached when the second word is neither hidden nor shown.
    if (words[0] == "rack" && words.size() == 2 && Numbers(words, 1, values, 1))
    {
        const CPlaySurface* surface = ScreenPlaySurface();
        if (!surface || !surface->m_rack)
            return *what = "no rack on the screen", false;
        const int32_t tiles = surface->m_rack->CountTiles();
        return tiles == values[0]
                   ? true
                   : (*what = "the rack holds " + std::to_string(tiles) + " tiles", false);
    }
    if (words[0] == "objects" && words.size() > 1 && words[1] == "made")
        return HasGameObjects() ? true : (*what = "no game objects yet", false);
    if (words[0] == "row" && Numbers(words, 1, values, 2))
    {
        char text[GUISYS_ROW_TEXT_SIZE] = {};
        if (!GetListRowText(int16_t(values[0]), int16_t(values[1]), text))
            return *what = "no row " + words[2], false;
        // Splitting into words drops the padding between columns and at both ends: "  1.  Anna
        // 120" becomes "1. Anna 120". The line printed below keeps the row as it was.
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
    if (words[0] == "file" && words.size() == 3 && Numbers(words, 2, values, 1))
    {
        // Binary mode keeps CR LF as it stands; text mode on Windows would turn it into LF and the
        // comparison would fail.
        std::ifstream file(PlatUserHome() + "/" + words[1], std::ios::binary);
        const std::string held{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        std::string rows;
        // Rows count from 1 and end at the first one not found. The last row gets its CR LF too,
        // so rows "A" and "B" make six bytes.
        for (int16_t row = 1; const MenuListRow* listed = FindListRow(int16_t(values[0]), row);
             ++row)
            rows += std::string(listed->m_rowText) + "\r\n";
        std::printf("file %s: %zu bytes\n", words[1].c_str(), held.size());
        // Reading through the buffer iterators leaves the stream's state alone, so this still
        // tells whether the file opened. Without the test for rows, an empty file would match an
        // empty menu.
        if (!file || rows.empty())
            return *what = "no file " + words[1] + " or no rows in " + words[2], false;
        return held == rows ? true : (*what = words[1] + " holds " + held, false);
    }
    if (words[0] == "rows" && Numbers(words, 1, values, 2))
    {
        // Exact, unlike "until rows", which is content with more.
        const int32_t rows = CountListRows(int16_t(values[0]));
        return rows == values[1] ? true : (*what = std::to_string(rows) + " rows", false);
    }
    return *what = "not understood: " + words[0], false;
}
