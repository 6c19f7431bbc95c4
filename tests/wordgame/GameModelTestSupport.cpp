/*
 * Gives the game-model tests a small world of their own: two tiny word graphs on disk, and
 * shorthand for making rules, games, moves and board text. A global test environment writes the
 * graphs and redirects the install path before the first test. RemoveCommonWords and
 * RestoreCommonWords later change that same folder, releasing the lexicon table each time so that
 * the next lookup sees the new files.
 */
#include "tests/wordgame/GameModelTestSupport.h"

#include "tests/support/TemporaryFolder.h"
#include "tools/mkdaw/WordGraphBuilder.h"
#include "wordgame/Lexicon.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

const std::vector<std::string> kGameModelWords = {
    "at", "ate", "bat", "cat", "cats", "odd", "odds", "quiz", "retain", "retains", "zest"};

namespace
{
const std::vector<std::string> kCommonWords = {"cat", "zest"};

std::string GraphBytes(const std::vector<std::string>& words)
{
    // The string is built from an iterator range, so zero bytes inside the graph are kept.
    const std::vector<uint8_t> bytes = WordGraphFileBytes(BuildWordGraph(words));
    return std::string(bytes.begin(), bytes.end());
}

class CGameModelEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<CTemporaryFolder>();
        m_folder->Write("OrvexNA/NAList.daw", GraphBytes(kGameModelWords));
        m_folder->Write("OrvexNA/common.daw", GraphBytes(kCommonWords));
        SetInstallPathOverride(m_folder->Path());
        // Released after the override, so that the next table is made with the new path in force.
        ReleaseLexiconTable();
    }
    void TearDown() override
    {
        ReleaseLexiconTable();
        ClearInstallPathOverride();
        m_folder.reset();
    }

    std::unique_ptr<CTemporaryFolder> m_folder;
};

// GoogleTest owns and deletes the environment; this pointer only lets the functions below reach
// its folder.
CGameModelEnvironment* const g_environment = static_cast<CGameModelEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new CGameModelEnvironment));
} // namespace

void RestoreCommonWords()
{
    g_environment->m_folder->Write("OrvexNA/common.daw", GraphBytes(kCommonWords));
    ReleaseLexiconTable();
}

// The folder is shared by the whole test program, so a test that calls this must call
// RestoreCommonWords before it ends.
void RemoveCommonWords()
{
    std::filesystem::remove(g_environment->m_folder->File("OrvexNA/common.daw"));
    ReleaseLexiconTable();
}

CGameRulesPtr StandardRules()
{
    return CGameRulesPtr(CreateStandardRulesB());
}

CGameRulesPtr VariantRules(int32_t gameType, bool pluralsAllowed, int32_t stackLimit)
{
    CGameRulesPtr rules(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, pluralsAllowed, stackLimit,
                                     gameType, kStandardDistribution, false, ""));
    rules->SetStandardLayout();
    return rules;
}

CGameState NewGame(CGameRules* rules, const std::vector<std::string>& racks)
{
    CGameState game;
    game.Init(rules, static_cast<int32_t>(racks.size()));
    for (size_t seat = 0; seat < racks.size(); ++seat)
        game.SetInitialRack(static_cast<int32_t>(seat), racks[seat].c_str());
    game.ReplayTo(0);
    return game;
}

// Reads the board as it stands, so call it before the move is played. With "cat" at columns 7 to 9
// of a row, "cats" across from column 7 finds only column 10 empty and counts 1.
CMove Placement(const CGameState& game, const char* word, int32_t row, int32_t column, bool across,
                int32_t blank1, int32_t blank2)
{
    uint8_t empty = 0;
    for (size_t index = 0; word[index]; ++index)
    {
        const int32_t offset = static_cast<int32_t>(index);
        if (game.GetLetter(across ? row : row + offset, across ? column + offset : column) == 0)
            ++empty;
    }
    CMove move;
    move.Set(word, across ? row : column, across ? column : row, across, blank1, blank2, false,
             empty);
    return move;
}

std::vector<std::string> BoardRows(const CGameState& game)
{
    std::vector<std::string> rows;
    for (int32_t row = 0; row < game.GetBoardSize(); ++row)
    {
        std::string text;
        for (int32_t column = 0; column < game.GetBoardSize(); ++column)
        {
            const char letter = static_cast<char>(game.GetLetter(row, column));
            if (letter == 0)
                text += '.';
            else
                text +=
                    game.IsBlank(row, column) ? static_cast<char>(std::toupper(letter)) : letter;
        }
        rows.push_back(text);
    }
    return rows;
}

CMove Challenge(int32_t seat)
{
    CMove challenge;
    challenge.m_challenger = static_cast<int8_t>(seat);
    return challenge;
}

// Lets racks be compared whatever their order; "?" sorts before the letters, so "s?a" becomes
// "?as".
std::string SortedTiles(std::string tiles)
{
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}
