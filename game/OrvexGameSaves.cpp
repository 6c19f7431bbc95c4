/*
 * Writes a running game to a file as one text and restores it: the controller's part comes first,
 * then three figures for each seat. The automatic save uses the same writer with a fixed path and
 * runs when a human is to move. Loading checks the whole text before the handler's state is
 * touched, then reads the parts in the order they were written. The game setup, with options and
 * clocks, has its own pair of methods that work on a stream.
 */
#include "core/CoreFilePaths.h"
#include "game/FormatTime.h"
#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/SavedGameProblems.h"
#include "game/SavedGameText.h"
#include "plat/PlatFile.h"
#include "plat/PlatMessageBox.h"
#include "wordgame/GameController.h"

#include <cerrno>
#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The returned check holds the raw database pointer, so it must not outlive the database. With a
// null pointer no id counts as known.
CKnownPlayer KnownPlayers(CPlayerDatabase* players)
{
    return [players](int32_t id) { return players && players->IndexOf(id) >= 0; };
}
} // namespace

std::string COrvexGameEventHandler::AutoSavePath()
{
    std::string name = GetGameText(31);
    if (name.empty())
        name = "AutoSave.sav";
    char folder[CORE_MAX_PATH] = {};
    // Without a usable save folder the bare file name is returned, which the system resolves
    // against the current directory.
    if (!GetFolderPath(folder, CORE_FOLDER_SAVE, false) || folder[0] == 0)
        return name;
    return PlatJoinPath(folder, name);
}

void COrvexGameEventHandler::RemoveAutoSave()
{
    const std::string path = AutoSavePath();
    if (PlatFileExists(path))
        std::remove(path.c_str());
}

void COrvexGameEventHandler::AutoSave()
{
    // A game with a remote seat is not saved automatically, and an earlier automatic save is
    // removed so that it cannot be taken for this game.
    if (HasRemoteSeat())
    {
        RemoveAutoSave();
        return;
    }
    const std::string path = AutoSavePath();
    // The order of the tests matters: the save itself is the second one, so it is skipped when no
    // human is to move but tried again on later turns even after a failure has been reported.
    if (GetPlayerType(m_seatToMove, true) != static_cast<int32_t>(PT_HUMAN) ||
        SaveGameBlock(path.c_str()) || m_autoSaveFailureTold)
        return;
    // The game goes on without it; the player hears of it once a game, not at every move.
    const int error = errno;
    // The error number is copied before anything else, because the calls that build the message
    // could overwrite errno. The flag holds back further messages until LoadGameBlock clears it.
    m_autoSaveFailureTold = true;
    const std::string text = "The automatic save \"" + path +
                             "\" cannot be written: " + WhySaveFailed(path, error) +
                             ". This game goes on without being saved automatically" +
                             (PlatFileExists(path) ? "; the file is left as it is." : ".");
    PlatMessageBox(text.c_str(), "Automatic save", PLAT_MB_OK);
}

void COrvexGameEventHandler::WriteGameSetup(const CGameSetup& setup, std::ostream& stream)
{
    // The seats come from the caller's setup, but options and clocks are taken from this handler.
    CSetupText text;
    text.m_setup = setup;
    text.m_options = m_options;
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        text.m_clocks[seat] = m_clocks[seat];
    WriteSetupText(stream, text);
}

bool COrvexGameEventHandler::ReadGameSetup(CGameSetup& setup, std::istream& stream)
{
    CSetupText text;
    text.m_setup = setup;
    // A text that cannot be read leaves the options, the clocks and the caller's setup unchanged.
    if (!ReadSetupText(stream, &text))
        return false;
    // SetOption also writes to the registry, so the options read here become the stored ones.
    for (int32_t index = 0; index < GAME_OPTION_COUNT; ++index)
        SetOption(static_cast<EGameOption>(index), text.m_options.m_switches[index]);
    // The current dictionary name survives when the setup read does not use a custom dictionary.
    if (text.m_options.m_switches[OPTION_USE_CUSTOM_DICTIONARY])
        SetCustomDictionaryFile(text.m_options.m_customDictionaryFile.c_str());
    // Clocks are taken over for the seated players alone. The options were applied above, so the
    // timer switch tested here is the one just read.
    for (uint32_t seat = 0; seat < text.m_setup.m_playerCount; ++seat)
    {
        m_clocks[seat] = text.m_clocks[seat];
        if (m_options.m_switches[OPTION_TIMERS] && m_context->m_interface)
            m_context->m_interface->ShowClock(static_cast<int32_t>(seat),
                                              FormatTime(m_clocks[seat]).c_str());
    }
    setup = text.m_setup;
    return true;
}

bool COrvexGameEventHandler::SaveGameBlock(const char* path)
{
    if (!m_controller)
        return false;
    // The text is completed in memory before the file is written, so the writer receives it in one
    // piece.
    std::ostringstream stream;
    m_controller->SaveGame(stream);
    // Each seat adds database index, score and last move score, such as "3 250 18 ".
    // ReadSeatFigures has to find them directly after the controller's part, so a change here
    // needs a matching one there.
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        stream << m_playerDatabaseIndex[seat] << ' ' << m_scores[seat] << ' '
               << m_lastMoveScores[seat] << ' ';
    const std::string text = stream.str();
    return PlatWriteFileAtomically(path, text.data(), text.size());
}

bool COrvexGameEventHandler::LoadGameBlock(const char* path)
{
    std::vector<uint8_t> contents;
    if (!PlatReadWholeFile(path, contents))
        return false;
    const std::string text(contents.begin(), contents.end());
    const CKnownPlayer isKnown = KnownPlayers(m_context->m_playerDatabase);
    // Checked before anything changes: a refused file leaves the current game, the controller and
    // the school handler as they were.
    if (!IsSoundSavedGame(text, isKnown))
        return false;
    // LoadOptions creates the controller when there is none; the load below needs one.
    if (!m_controller)
        LoadOptions();
    if (m_context->m_deleteSchoolHandler)
        m_context->m_deleteSchoolHandler();
    m_active = 1;
    std::istringstream stream(text);
    if (!m_controller->LoadGame(stream))
        return false;
    m_NextGameSetup = m_controller->GetSetup();
    CSeatFigures figures;
    // Reading continues in the same stream where LoadGame stopped, so this must follow it with
    // nothing read in between.
    ReadSeatFigures(stream, isKnown, &figures);
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        m_playerDatabaseIndex[seat] = figures.m_databaseIndex[seat];
        m_scores[seat] = figures.m_score[seat];
        m_lastMoveScores[seat] = figures.m_lastMoveScore[seat];
    }
    m_gameInProgress = 1;
    m_lastChallengerShown = -2;
    m_autoSaveFailureTold = false;
    m_handOverOnLoad = HandsOver() ? 1 : 0;
    // The bar and the hint buttons are set last, from the options as they stand after the load.
    if (IGameInterface* ui = m_context->m_interface)
    {
        ui->SetNormalGameBar(GetGameType(), m_options.m_switches[OPTION_AUTO_CHALLENGE],
                             m_options.m_switches[OPTION_TIMERS]);
        ui->SetHintButtons(m_options.m_switches[OPTION_HINTS], m_options.m_switches[OPTION_GUIDES]);
        ui->SetStatusLine("");
    }
    return true;
}
