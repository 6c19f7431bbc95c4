/*
 * Takes the place of the screen and of the user: calls from the game become text lines, and
 * Process acts as the clock that answers what was opened. The popup and the tile draw each have a
 * countdown that is -1 while nothing is open; opening one sets it, and Process runs it down. When
 * it runs out, the handler is told, so the game can go on. Without a handler the lines are still
 * logged.
 */
#include "game/RecordingGameInterface.h"

#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"

#include <string>

int32_t CRecordingGameInterface::CountLines(const std::string& prefix) const
{
    // A line shorter than the prefix does not match, and an empty prefix counts the whole log. The
    // prefix "score 1" counts "score 1: 20" but also "score 10: 20", so include the colon to pick
    // one seat.
    int32_t count = 0;
    for (const std::string& line : m_log)
        count += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

void CRecordingGameInterface::Record(std::string line)
{
    // The echo comes first because the line is moved into the log below and is no longer usable
    // after that.
    if (m_echo)
        std::fprintf(m_echo, "%s\n", line.c_str());
    m_log.push_back(std::move(line));
}

void CRecordingGameInterface::Process()
{
    // A popup opened with 2 frames goes to 1, then 0, and is answered on the third call.
    if (m_popupFrames > 0)
        --m_popupFrames;
    else if (m_popupFrames == 0)
        PressPopupButton();
    // Tested before it is decremented, so 2 frames also end on the third call. A tile draw begun
    // by the popup's answer just above is already counted in this same call.
    if (m_tileDrawFrames >= 0 && m_tileDrawFrames-- == 0)
        FinishTileDraw();
}

void CRecordingGameInterface::PressPopupButton()
{
    if (!IsPopupOpen())
        return;
    // Reset before the handler runs, so a popup opened from within AnswerPopup keeps its own
    // countdown.
    m_popupFrames = -1;
    Record("popup closed");
    if (m_handler)
        m_handler->AnswerPopup();
}

void CRecordingGameInterface::FinishTileDraw()
{
    // Reset first for the same reason: FinishNotifyMove may begin another tile draw.
    m_tileDrawFrames = -1;
    Record("tile draw done");
    if (m_handler)
        m_handler->FinishNotifyMove();
}

void CRecordingGameInterface::PrepareNewGame(int32_t playerCount)
{
    Record("new game: " + std::to_string(playerCount) + " players");
}

void CRecordingGameInterface::SetStatusLine(const char* text)
{
    Record(std::string("status: ") + text);
}

void CRecordingGameInterface::SetGameBarPhase(int32_t phase)
{
    Record("phase: " + std::to_string(phase));
}

void CRecordingGameInterface::SetNormalGameBar(int32_t gameType, bool autoChallenge, bool timers)
{
    // The flags are written as 0 or 1, as in "game bar: type 2 auto-challenge 1 timers 0".
    Record("game bar: type " + std::to_string(gameType) + " auto-challenge " +
           std::to_string(autoChallenge) + " timers " + std::to_string(timers));
}

void CRecordingGameInterface::SetHintButtons(bool hints, bool guides)
{
    Record("hint buttons: " + std::to_string(hints) + " " + std::to_string(guides));
}

void CRecordingGameInterface::NotePopupOpen()
{
    Record("game bar: popup open");
}

void CRecordingGameInterface::ShowScore(int32_t seat, int32_t score)
{
    Record("score " + std::to_string(seat) + ": " + std::to_string(score));
}

void CRecordingGameInterface::SetScoreboardName(int32_t seat, const char* name)
{
    Record("name " + std::to_string(seat) + ": " + name);
}

void CRecordingGameInterface::SetScoreboardNote(int32_t seat, const char* note)
{
    Record("note " + std::to_string(seat) + ": " + note);
}

void CRecordingGameInterface::MarkSeatToMove(int32_t seat)
{
    Record("to move: " + std::to_string(seat));
}

void CRecordingGameInterface::AddChatLine(int32_t player, const char* text)
{
    Record("chat " + std::to_string(player) + ": " + text);
}

void CRecordingGameInterface::ShowClock(int32_t seat, const char* text)
{
    Record("clock " + std::to_string(seat) + ": " + text);
}

void CRecordingGameInterface::SetBagCount(int32_t tiles, bool show)
{
    if (show)
        Record("bag: " + std::to_string(tiles));
}

void CRecordingGameInterface::TakeFromBag(int32_t tiles)
{
    Record("bag less: " + std::to_string(tiles));
}

void CRecordingGameInterface::AddPlayedWord(const char* word)
{
    Record(std::string("word: ") + word);
}

void CRecordingGameInterface::ShowPopup(const char* text, int32_t button)
{
    // A second popup replaces the first and starts the count again; the first is never answered.
    m_popupFrames = m_closeAfterFrames;
    Record(std::string("popup: ") + text + " [" + std::to_string(button) + "]");
}

void CRecordingGameInterface::CloseAllPopups()
{
    // The handler is not called here, unlike in PressPopupButton, and a line is written only if a
    // popup was open.
    if (IsPopupOpen())
        Record("popups closed");
    m_popupFrames = -1;
}

void CRecordingGameInterface::HidePopupMenu()
{
    m_popupFrames = -1;
}

void CRecordingGameInterface::ShowFinalScores(int32_t menu,
                                              const std::string (&items)[kFinalScoreItems])
{
    std::string line = "final scores " + std::to_string(menu) + ":";
    // Empty items leave no brackets, so a place in the line does not tell an item's index.
    for (const std::string& item : items)
        if (!item.empty())
            line += " [" + item + "]";
    Record(line);
}

void CRecordingGameInterface::BeginTileDraw(const char* drawn)
{
    m_tileDrawFrames = m_closeAfterFrames;
    Record(std::string("tile draw: ") + drawn);
}

void CRecordingGameInterface::CloseTileDraw()
{
    // Drops the countdown without a log line and without FinishNotifyMove.
    m_tileDrawFrames = -1;
}

char CRecordingGameInterface::ChooseBlankLetter()
{
    // With the script "xq" the calls give x, q and from then on a.
    if (m_nextBlank >= m_blankLetters.size())
        return 'a';
    return m_blankLetters[m_nextBlank++];
}

void CRecordingGameInterface::SetTrainingGameBar(int32_t mode)
{
    Record("training bar: " + std::to_string(mode));
}

void CRecordingGameInterface::SetAnagramPanelLine1(int32_t found, int32_t answers)
{
    // The round panel's first line has the same "panel 1: " prefix, so CountLines on it counts
    // both kinds.
    Record("panel 1: " + FormatGameText(40, found, answers));
}

void CRecordingGameInterface::SetAnagramPanelLine2(int32_t found, int32_t moves)
{
    Record("panel 2: " + FormatGameText(41, found, moves));
}

void CRecordingGameInterface::SetRoundPanelLine1(int32_t round, int32_t rounds)
{
    Record("panel 1: round " + std::to_string(round) + " of " + std::to_string(rounds));
}

void CRecordingGameInterface::SetRoundPanelLine2(int32_t points, int32_t referencePoints)
{
    Record("panel 2: " + std::to_string(points) + " of " + std::to_string(referencePoints) +
           " points");
}

void CRecordingGameInterface::SetRoundPanelLine3(int32_t referenceScore)
{
    Record("panel 3: best " + std::to_string(referenceScore));
}
