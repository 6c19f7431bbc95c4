/*
 * Tests the saved games named on the command line, then prints their error analysis page by page.
 * A class in the place of the game services answers the analysis's questions about the player, the
 * number of games and the k-th game from the list of files. Each file is loaded once before the
 * first page and loaded afresh when the analysis asks for it. The exit code is 2 for bad
 * arguments, 1 for an unreadable game or a failed analysis, and 0 otherwise.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/ErrorAnalysis.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/NullGameServices.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage = "usage: lexa analyze [--seat N] GAME...\n"
                               "  GAME: a saved game text; the player sits at seat N (0)\n";
constexpr uint32_t kPageSize = 8192;

// Serves the games of the command line as one player's recorded games.
class CCommandLineGames : public CNullGameServices
{
public:
    CCommandLineGames(std::vector<std::string> files, int32_t seat)
        : m_files(std::move(files)), m_seat(seat), m_rules(CreateStandardRulesB())
    {
    }

    // Any name finds profile 0, and the two methods below ignore the profile number, so the list
    // of files is the whole history.
    int32_t FindPlayerProfile(const char*) override { return 0; }
    int32_t GetPlayerGameCount(int32_t) override { return static_cast<int32_t>(m_files.size()); }
    bool LoadProfileGame(int32_t, int32_t k, CGameState* game, int32_t* seat) override
    {
        if (!m_rules || k < 0 || static_cast<size_t>(k) >= m_files.size())
            return false;
        // Loaded into a local first, so the caller's game and seat stay as they were when the file
        // cannot be read.
        CGameState loaded;
        if (!ReadGame(m_files[static_cast<size_t>(k)], &loaded))
            return false;
        *game = loaded;
        *seat = m_seat;
        return true;
    }

    // Reads every game first, so that one that cannot be read is refused before any analysis.
    bool ReadAllGames()
    {
        CGameState loaded;
        for (const std::string& file : m_files)
        {
            if (!ReadGame(file, &loaded))
                return false;
        }
        return true;
    }

private:
    bool ReadGame(const std::string& file, CGameState* game) const
    {
        std::ifstream stream(file);
        game->Init(m_rules.get(), 2);
        // The seat is compared with the player count after Load, so seat 2 is refused for a game
        // of two players.
        if (m_rules && stream && game->Load(stream) && m_seat < game->GetPlayerCount())
            return true;
        std::fprintf(stderr, "lexa analyze: cannot read a game from %s\n", file.c_str());
        return false;
    }

    std::vector<std::string> m_files;
    int32_t m_seat;
    CGameRulesPtr m_rules;
};
} // namespace

int RunAnalyze(LexaArguments arguments)
{
    int32_t seat = 0;
    if (arguments.size() >= 2 && arguments[0] == "--seat")
    {
        const std::string_view text = arguments[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seat);
        // The number must fill the whole word: "1x" stops the conversion early and is refused, as
        // is 4.
        if (error != std::errc() || end != text.data() + text.size() || seat < 0 || seat > 3)
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
        arguments = arguments.subspan(2);
    }
    if (arguments.empty())
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CCommandLineGames games(std::vector<std::string>(arguments.begin(), arguments.end()), seat);
    if (!games.ReadAllGames())
        return 1;
    std::vector<char> page(kPageSize);
    int32_t next = 0;
    do
    {
        // The return value is the start of the next page. 0 ends the loop after this page is
        // printed, a negative value before it is printed.
        next = AnalyzePlay(&games, "", next, page.data(), kPageSize);
        if (next < 0)
            break;
        std::fputs(page.data(), stdout);
        std::fputs("\f\n", stdout);
    } while (next != 0);
    ReleaseErrorAnalysis();
    return next < 0 ? 1 : 0;
}
