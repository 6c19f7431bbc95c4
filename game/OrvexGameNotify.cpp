/*
 * Carries a move notification from its arrival to its answer, then covers the end of the game, the
 * history rows and the clocks. ReceivedNotifyMove takes in the position, stores the record in the
 * history and hands it to ShowChallengeRecord or ShowOtherRecord. Both lead on to
 * FinishNotifyMove, which answers through AcknowledgeNotification. A popup recorded in m_heldPopup
 * stops that path until AnswerPopup takes it up again, so the request stays open while a person
 * reads. EndTheGame closes the game once, guarded by m_gameInProgress, and UpdateTimers charges
 * time to m_seatToMove, which the notifications set.
 */
#include "game/FormatTime.h"
#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"
#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr int32_t kPopupOk = 5;
constexpr int32_t kBingoTiles = 7;

// The length is bounded by the field's size, so a word that fills its array without a terminator
// is still read correctly. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string UpperWord(const char* text, size_t size)
{
    std::string word(text, strnlen(text, size));
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// A format with a single number may be passed too: printf functions ignore surplus arguments. Text
// beyond 63 characters is cut off.
std::string Printed(const char* format, int32_t first, int32_t second = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}
} // namespace

void COrvexGameEventHandler::ReceivedNotifyMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request)
        return;
    // Without a position there is nothing to show, but the request is still answered and freed.
    if (!request->m_game)
    {
        AcknowledgeNotification();
        return;
    }
    SetBoardInput(true);
    const CGameState& game = *request->m_game;
    const CMove& record = request->m_record;
    // A repeated notification is answered without being shown again, which also keeps its bingo
    // from being counted twice. The move count alone cannot decide this: with five moves already
    // shown, a record that still has five moves but names a new challenger goes on, and the same
    // one arriving again stops here.
    if (game.GetMoveCount() == m_shownMoveCount &&
        (record.m_challenger == m_lastChallengerShown || record.m_challenger == -1))
    {
        AcknowledgeNotification();
        return;
    }
    IGameInterface* ui = m_context->m_interface;
    // At least one player is assumed, so that the remainder below never divides by zero. With 3
    // players and 5 moves made, 5 % 3 gives seat 2 the turn.
    const int32_t players = game.GetPlayerCount() > 0 ? game.GetPlayerCount() : 1;
    m_seatToMove = game.GetMoveCount() % players;
    const int32_t mover = game.GetLastMover(true);
    UpdatePlayerPanel(game);
    m_lastChallengerShown = record.m_challenger;
    m_wordsAccepted = game.LastMoveFormedInvalidWord() ? 0 : 1;
    m_handOverOnLoad = 0;
    // Only a placement replaces the rejected words. A challenge record arrives after the play it
    // disputes, and ShowChallengeRecord still needs that play's words for its popup.
    if (record.IsPlacement())
        m_rejectedWords = m_wordsAccepted ? std::string() : RejectedWords(game);
    if (m_wordsAccepted && !record.IsChallenge() && !record.IsPassOrExchange() &&
        !record.IsLostTurn())
        AddWordsOfMove(game);
    if (ui)
        ui->RefreshWordsPopup(m_wordsAccepted != 0);
    // Must follow the repeat test above, which compares against the count shown before this
    // notification.
    m_shownMoveCount = game.GetMoveCount();
    if (m_shownMoveCount > 0)
    {
        // The list only grows here, and move n is kept at index n - 1. If the count jumps by more
        // than one, the rows between hold default records.
        if (m_history.size() < static_cast<size_t>(m_shownMoveCount))
            m_history.resize(static_cast<size_t>(m_shownMoveCount));
        m_history[static_cast<size_t>(m_shownMoveCount - 1)] = record;
    }
    if (ui)
        ui->CloseBlankChooser();
    if (record.IsChallenge())
        ShowChallengeRecord(record, game);
    else
        ShowOtherRecord(record, game, mover);
}

// Shows a challenge and its outcome. If the play stands, the notification goes straight on to
// FinishNotifyMove; if it does not, a popup holds it until AnswerPopup. Without an interface no
// popup can hold it, so it goes on at once in either case.
void COrvexGameEventHandler::ShowChallengeRecord(const CMove& record, const CGameState& game)
{
    IGameInterface* ui = m_context->m_interface;
    const int32_t players = game.GetPlayerCount() > 0 ? game.GetPlayerCount() : 1;
    const int32_t playIndex = game.FindLastTurn();
    const CMove* play = playIndex >= 0 ? game.GetMove(playIndex) : nullptr;
    // The play stands when it carries this challenger's seat in m_challengedBy. With no play
    // found, the challenge is treated as successful.
    const bool stands = play && play->m_challengedBy == record.m_challenger;
    ShowChallengeOnBoard(play, stands, game);
    UpdatePlayerPanel(game);
    UpdateBagCount(game, true);
    m_lastChallengerSeat = record.m_challenger;
    std::string challenger = SeatName(record.m_challenger);
    if (challenger.empty())
        challenger = "Orvex";
    std::string text = challenger + " challenged the last play";
    if (stands)
        text += " unsuccessfully";
    // The play's index gives its seat by the turn order: with 4 players, play 6 belongs to seat 6
    // % 4 = 2. Without a play the seat is -1 and the seat's updates are skipped.
    const int32_t challengedSeat = playIndex >= 0 ? playIndex % players : -1;
    if (challengedSeat >= 0 && challengedSeat < kGameSetupSeats)
        m_lastMoveScores[challengedSeat] = -1;
    if (ui)
    {
        ui->SetStatusLine(text.c_str());
        if (!stands)
        {
            ui->NotePopupOpen();
            ShowRack(true);
            SetRackInput(false);
            SetBoardInput(false);
            // Older popups are closed before the new one is shown, or it would be closed along
            // with them.
            ui->CloseAllPopups();
            const std::string popup =
                m_rejectedWords.empty() ? text : text + ": " + m_rejectedWords + " is not a word.";
            ui->ShowPopup(popup.c_str(), kPopupOk);
            // From here FinishNotifyMove returns without doing anything, so the turn cannot move
            // on until AnswerPopup clears this.
            m_heldPopup = HELD_CHALLENGE;
            if (challengedSeat >= 0)
                ui->SetScoreboardNote(challengedSeat, "Challenged");
        }
    }
    ReactToChallengeOutcome(record.m_challenger, !stands);
    if (ui)
    {
        ui->SetGameBarPhase(0);
        ui->SetGameBarPhase(3);
    }
    if (m_heldPopup == HELD_NONE)
        FinishNotifyMove();
}

// Tests each word of the last play against the rules and joins the refused ones with commas.
// Without rules the result is empty, and the challenge popup then shows its plain text.
std::string COrvexGameEventHandler::RejectedWords(const CGameState& game)
{
    std::string words;
    const CGameRules* rules = game.GetRules();
    for (int32_t index = 0; rules && index < game.GetLastWordCount(); ++index)
    {
        const char* word = game.GetLastWord(index);
        if (!word || rules->IsWordAccepted(word))
            continue;
        if (!words.empty())
            words += ", ";
        words += UpperWord(word, std::strlen(word));
    }
    return words;
}

// A dropped turn counts as one only without the no-challenge marker (CMove::IsDroppedTurn):
// one that carries it shows its text and its score like any other record.
void COrvexGameEventHandler::ShowOtherRecord(const CMove& record, const CGameState& game,
                                             int32_t mover)
{
    IGameInterface* ui = m_context->m_interface;
    if (record.IsPlacement() && record.m_tileCount == kBingoTiles && mover >= 0 &&
        mover < kGameSetupSeats)
        ++m_bingoCounts[mover];
    // The board takes the position, another machine's or the computer's turn takes back this
    // turn's tiles, and a placement is laid with its sound and the character's reaction.
    ShowPlayOnBoard(record, game, mover);
    UpdatePlayerPanel(game);
    const int32_t drawer = game.GetLastMover(false);
    // With a remote seat in the game, only this machine's own network seat counts as local;
    // otherwise any human drawer does.
    const bool localDrawer = HasRemoteSeat()
                                 ? drawer == m_localNetworkSeat
                                 : GetPlayerType(drawer, true) == static_cast<int32_t>(PT_HUMAN);
    // Has to agree with the two ways of drawing below. If the position's bag holds 40 tiles after
    // a draw of 3, the display starts at 43 and the draw brings it down to 40. A remote pass or
    // dropped turn takes nothing off the display, so nothing is added for it.
    const bool drawShown = localDrawer || (!record.IsPass() && !record.IsDroppedTurn());
    // The position's racks already hold the drawn tiles, and the draw below takes them off the
    // bag display one by one: the count starts from the bag before the draw, or the display
    // would show the draw's tiles missing twice.
    UpdateBagCount(game, false, drawShown ? record.GetDrawnCount() : 0);

    const std::string text = RecordText(record, mover);
    const int32_t last = game.GetMoveCount() - 1;
    const CMove* lastRecord = last >= 0 ? game.GetMove(last) : nullptr;
    if (ui && !text.empty() && lastRecord && !lastRecord->IsDroppedTurn())
        ui->SetStatusLine(text.c_str());
    if (!record.IsDroppedTurn())
        NoteRecordScore(record, mover);
    if (ui && ui->DrawsTilesAutomatically())
        SetRackInput(true);
    // Comes after the rack may have been switched on and the move's text shown, so that the closed
    // input and the final prompt prevail.
    if (game.HasEmptyRack())
    {
        // The game ends after the next answer.
        SetBoardInput(false);
        SetRackInput(false);
        if (ui)
            ui->SetStatusLine("The last play was made. Challenge or Pass to end the game.");
    }
    if (localDrawer && record.GetDrawnCount() > 0 && ui)
    {
        // The draw lands on the drawer's own tiles, whoever's the rack showed for the next turn.
        ShowSeatRack(game, drawer);
        // The notification is still unanswered at the return below. FinishNotifyMove has to be
        // called after the draw, or the request stays open.
        ui->BeginTileDraw(
            std::string(record.m_drawn, strnlen(record.m_drawn, kMoveTilesSize)).c_str());
        return;
    }
    if (!localDrawer && ui && !record.IsPass() && !record.IsDroppedTurn())
        ui->TakeFromBag(record.GetDrawnCount());
    FinishNotifyMove();
}

// The status line's text of a pass, an exchange or a placement; empty for a lost turn.
std::string COrvexGameEventHandler::RecordText(const CMove& record, int32_t mover) const
{
    const std::string name = SeatName(mover);
    if (record.IsPass())
        return FormatGameText(49, name.c_str());
    if (record.IsExchange())
    {
        const int32_t count = record.GetWordLength();
        // Only a human playing alone sees which letters were exchanged; in the other game types
        // the text gives just their number. FormatHistoryRow follows the same rule.
        if (GetGameType() == kGameTypeOneHumanAlone)
            return FormatGameText(50, name.c_str(),
                                  UpperWord(record.m_word, kMoveWordSize).c_str());
        return count == 1 ? FormatGameText(51, name.c_str())
                          : FormatGameText(52, name.c_str(), count);
    }
    if (record.IsPlacement())
        return FormatGameText(53, name.c_str(), UpperWord(record.m_word, kMoveWordSize).c_str(),
                              static_cast<int32_t>(record.m_score));
    return std::string();
}

// The mover's last-move score and scoreboard note; a placement that scored nothing was a
// turn skipped.
void COrvexGameEventHandler::NoteRecordScore(const CMove& record, int32_t mover)
{
    IGameInterface* ui = m_context->m_interface;
    // Passes and exchanges also score 0 but go on to the note below. For a skipped turn the name
    // comes from the seat ShowChallengeRecord stored, and the mover's last score stays unchanged.
    if (record.m_score == 0 && !record.IsPassOrExchange())
    {
        if (ui)
            ui->SetStatusLine((SeatName(m_lastChallengerSeat) + " was skipped").c_str());
        return;
    }
    if (mover < 0 || mover >= kGameSetupSeats)
        return;
    m_lastMoveScores[mover] = record.m_score;
    if (ui)
        ui->SetScoreboardNote(mover,
                              FormatGameText(39, static_cast<int32_t>(record.m_score)).c_str());
}

// The second half of a notification, run directly, after a tile draw or after the challenge popup.
// It marks the seat to move, lets the clock run again and either opens the hand-over or answers
// the request. It does nothing while a popup is held, so a caller must clear m_heldPopup first.
void COrvexGameEventHandler::FinishNotifyMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request || m_heldPopup != HELD_NONE)
        return;
    IGameInterface* ui = m_context->m_interface;
    if (ui && m_context->IsPlayScreenCurrent())
        ui->MarkSeatToMove(m_seatToMove);
    m_clockPaused = 0;
    const CGameState* game = request->m_game.get();
    if (game && HandsOver() && !game->IsGameOver())
    {
        // The hand-over is left out only when both the last mover and the next seat are computers;
        // one human among them is enough to show it.
        const int32_t mover = game->GetLastMover(true);
        const bool bothComputers = GetPlayerType(mover, true) == static_cast<int32_t>(PT_AI) &&
                                   GetPlayerType(m_seatToMove, true) == static_cast<int32_t>(PT_AI);
        if (!bothComputers)
        {
            // The game goes on with the OK: a computer to move waits until then, so that the
            // next hand-over cannot take the place of this one unread.
            ShowHandOverPopup();
            m_heldPopup = HELD_HAND_OVER;
        }
    }
    // With the computers' tiles shown, the rack turns from the drawer to the seat to move.
    if (game && m_options.m_switches[OPTION_SHOW_ORVEXS_TILES])
        UpdateRack(*game, false);
    if (m_heldPopup == HELD_NONE)
        AcknowledgeNotification();
}

// The hold is cleared first because FinishNotifyMove refuses to run while it is set. After a
// challenge, FinishNotifyMove may open the hand-over and set a new hold, so one notification can
// need two OKs. With nothing held, the call has no effect.
void COrvexGameEventHandler::AnswerPopup()
{
    const EHeldPopup held = m_heldPopup;
    m_heldPopup = HELD_NONE;
    if (held == HELD_CHALLENGE)
        FinishNotifyMove();
    else if (held == HELD_HAND_OVER)
        AcknowledgeNotification();
}

// The answer is given before the request is freed. A missing request is tolerated, and the hold is
// cleared in any case.
void COrvexGameEventHandler::AcknowledgeNotification()
{
    m_heldPopup = HELD_NONE;
    if (const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player)
        request->AnswerDone();
    FreeRequest(REQUEST_NOTIFY_MOVE);
}

void COrvexGameEventHandler::ReceivedEndOfGame()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_END_OF_GAME].m_player;
    // EndTheGame clears m_gameInProgress, so a second end-of-game request is only freed and the
    // results are not recorded twice.
    if (!m_gameInProgress || !request || !request->m_game)
    {
        FreeRequest(REQUEST_END_OF_GAME);
        return;
    }
    EndTheGame(*request->m_game);
    FreeRequest(REQUEST_END_OF_GAME);
}

void COrvexGameEventHandler::EndTheGame(const CGameState& game)
{
    IGameInterface* ui = m_context->m_interface;
    if (ui)
        ui->HidePopupMenu();
    m_currentUser = -1;
    // Stops UpdateTimers from adding time to the last seat to move.
    m_clockPaused = 1;
    SetRackInput(false);
    SetBoardInput(false);
    if (ui)
    {
        ui->SetGameBarPhase(8);
        ui->MarkSeatToMove(-1);
    }
    UpdatePlayerPanel(game);
    if (ui)
        ui->SetStatusLine("Game Over - Press \"Game Menu\" to start a new game.");
    ShowFinalScores(game);
    ReactToEndOfGame(game);
    RecordGameResults(game);
    RemoveAutoSave();
    m_gameInProgress = 0;
}

void COrvexGameEventHandler::ShowFinalScores()
{
    if (m_controller)
        ShowFinalScores(m_controller->GetReferee().CopyGameState());
}

void COrvexGameEventHandler::ShowFinalScores(const CGameState& game)
{
    IGameInterface* ui = m_context->m_interface;
    // Limited to the number of seats the arrays below can hold.
    const int32_t players = std::min(game.GetPlayerCount(), kGameSetupSeats);
    if (!ui || players <= 0)
        return;
    // Sorts the seats by falling score. Only a strictly higher score moves up, so equal scores
    // keep their seat order: 210, 250 and 250 give the order 1, 2, 0, and the equal first two make
    // a tie.
    int32_t order[kGameSetupSeats] = {0, 1, 2, 3};
    for (int32_t i = 0; i < players; ++i)
        for (int32_t j = players - 1; j > i; --j)
            if (game.GetPlayerScore(order[j]) > game.GetPlayerScore(order[j - 1]))
                std::swap(order[j], order[j - 1]);
    const int32_t best = game.GetPlayerScore(order[0]);
    const bool tie = players >= 2 && game.GetPlayerScore(order[1]) == best;
    int32_t menu = 558;
    if (best < 0)
        menu = 658;
    // Tested last, so a tie chooses its own menu even when the best score is negative.
    if (tie)
        menu = 758;
    const bool penalties = game.GetRules() && game.GetRules()->m_timePenalties;
    // Each player takes three items: name, points and adjustments. Rows beyond the player count
    // stay empty.
    std::string items[kFinalScoreItems];
    for (int32_t row = 0; row < players; ++row)
    {
        const int32_t seat = order[row];
        const int32_t adjustment = game.GetEndRackAdjustment(seat);
        const int32_t penalty = penalties ? game.GetPenaltyScore(seat) : 0;
        // Only a sole winner's row carries the labels. With an adjustment of 12 and a penalty of 0
        // it reads "Adjusted: +12 / 0", the other rows "+12 / 0", and every row of a tie "+12 /
        // +0".
        const bool first = row == 0 && !tie;
        items[3 * row] = SeatName(seat);
        items[3 * row + 1] = Printed(first ? "Points: %d" : "%d", game.GetPlayerScore(seat));
        if (!penalties)
            items[3 * row + 2] = Printed(first ? "Adjusted: %+d" : "%+d", adjustment);
        else if (tie)
            items[3 * row + 2] = Printed("%+d / %+d", adjustment, penalty);
        else
            items[3 * row + 2] =
                Printed(first ? "Adjusted: %+d / %d" : "%+d / %d", adjustment, penalty);
    }
    ui->ShowFinalScores(menu, items);
}

// Builds one row of the move list from the stored records. It returns false and leaves the output
// untouched for a row not yet shown, or when there is no controller or no player, which also keeps
// the remainder below from dividing by zero.
bool COrvexGameEventHandler::FormatHistoryRow(int32_t row, CHistoryRow* out) const
{
    if (row < 0 || row >= m_shownMoveCount || static_cast<size_t>(row) >= m_history.size() ||
        !m_controller || m_controller->GetSetup().m_playerCount == 0)
        return false;
    const int32_t players = static_cast<int32_t>(m_controller->GetSetup().m_playerCount);
    const int32_t player = row % players;
    const CMove& record = m_history[static_cast<size_t>(row)];
    out->m_player = FormatGameText(58, row + 1, SeatName(player).c_str());
    if (record.IsLostTurn())
        out->m_move = GetGameText(59);
    else if (record.IsPass())
        out->m_move = GetGameText(60);
    else if (record.IsExchange())
    {
        const int32_t count = record.GetWordLength();
        if (GetGameType() == kGameTypeOneHumanAlone)
            out->m_move = GetGameText(61) + UpperWord(record.m_word, kMoveWordSize);
        else if (count > 1)
            out->m_move = FormatGameText(62, count);
        else
            out->m_move = GetGameText(63);
    }
    else if (record.m_word[0] == 0)
        out->m_move = "\n" + GetGameText(435);
    else
        out->m_move = FormatGameText(64, UpperWord(record.m_word, kMoveWordSize).c_str());
    // Adds up every turn of this player up to the row. With 2 players, row 5 belongs to player 1
    // and sums rows 1, 3 and 5.
    int32_t total = 0;
    for (int32_t index = player; index <= row; index += players)
        total += m_history[static_cast<size_t>(index)].m_score;
    out->m_total = FormatGameText(65, total);
    return true;
}

// Adds the time since the last call to the clock of the seat to move. The subtraction is unsigned,
// so it stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ticks.
void COrvexGameEventHandler::UpdateTimers()
{
    const uint32_t now = PlatTickCount();
    const int32_t seat = m_seatToMove;
    if (seat < 0 || seat >= kGameSetupSeats)
        return;
    const bool computer = GetPlayerType(seat, true) == static_cast<int32_t>(PT_AI);
    // In a game with remote seats, a human's time is counted only on that player's own machine;
    // the other clocks arrive through SetClock.
    if (HasRemoteSeat() && !computer)
    {
        const bool local = seat == m_localNetworkSeat;
        // Once the local clock has been sent it stands still, so the display keeps to the reported
        // time.
        if (m_clockSent && local)
        {
            if (m_context->m_interface)
                m_context->m_interface->ShowClock(seat, FormatTime(m_clocks[seat]).c_str());
            return;
        }
        // The turn has left the local seat, so its clock may run again on its next turn.
        if (m_clockSent)
            m_clockSent = 0;
        if (!m_clockPaused && local)
            m_clocks[seat] += now - m_lastClockUpdate;
    }
    else if (!m_clockPaused)
        m_clocks[seat] += now - m_lastClockUpdate;
    if (m_context->m_interface)
        m_context->m_interface->ShowClock(seat, FormatTime(m_clocks[seat]).c_str());
    // Moved forward even while paused, so that the paused time is not charged when the clock
    // resumes.
    m_lastClockUpdate = now;
}
