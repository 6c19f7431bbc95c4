/*
 * Runs the user's side of a normal game: StartGame completes the next setup and starts the
 * controller, and the Received methods then serve the requests kept in m_requests. Requests such
 * as a new state are freed in their own handler, but a move or challenge request stays stored
 * until the user commits, exchanges, passes or challenges, and that reply answers and frees it.
 * m_seatToMove, taken from the game's move count, ties the rack, the clocks and the hand-over
 * together. Removing a player or migrating the host can end the game when one seat is left.
 */
#include "game/OrvexGameEventHandler.h"

#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/Referee.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kTilesInGame = 100;
// The status line while a reply waits for the host: "Waiting for %s."
constexpr uint32_t kWaitingForText = 437;

// The hint and guides buttons stay grey for a whole game when the rules leave them off: the
// status line says why as the game starts, until the first move takes its place.
const char* HelpOffText(bool hints, bool guides)
{
    if (!hints && !guides)
        return "Hint and Guides are off in this game's Rules.";
    if (!hints)
        return "Hint is off in this game's Rules.";
    if (!guides)
        return "Guides are off in this game's Rules.";
    return "";
}
} // namespace

COrvexGameEventHandler::COrvexGameEventHandler(COrvexHandlerContext* context)
    : CAbstractOrvexEventHandler(context)
{
    ResetGameSetup(&m_NextGameSetup, 2);
}

COrvexGameEventHandler::~COrvexGameEventHandler()
{
    ReleaseSetupObjects();
}

// Pending requests are dropped before the controller is destroyed, and m_controller is cleared
// with its owner so later calls see no game. The next setup only borrows the custom word entries,
// so its pointer is cleared with them.
void COrvexGameEventHandler::ReleaseSetupObjects()
{
    ClearMessageParams();
    FreeRequest(REQUEST_GET_TIME_USED);
    m_ownedController.reset();
    m_controller = nullptr;
    m_computerPlayer.reset();
    m_customWords.Clear();
    m_NextGameSetup.m_customWords = nullptr;
}

int32_t COrvexGameEventHandler::NetworkPlayerIndex() const
{
    return m_context->m_networkPlayerIndex ? m_context->m_networkPlayerIndex() : -1;
}

bool COrvexGameEventHandler::HasRemoteSeat() const
{
    return CountSeatsOfType(PT_REMOTE) > 0;
}

// Looks at the setup of the running controller, not at m_NextGameSetup, and gives 0 without a
// controller. The second bound keeps the index inside the seat array.
int32_t COrvexGameEventHandler::CountSeatsOfType(uint32_t kind) const
{
    if (!m_controller)
        return 0;
    const CGameSetup& setup = m_controller->GetSetup();
    int32_t count = 0;
    for (uint32_t seat = 0; seat < setup.m_playerCount && seat < kGameSetupSeats; ++seat)
        count += setup.m_seats[seat].m_kind == kind ? 1 : 0;
    return count;
}

// A remote seat decides the type before the local people matter, so two people here and one remote
// still make a network game.
int32_t COrvexGameEventHandler::GetGameType() const
{
    const int32_t humans = CountSeatsOfType(PT_HUMAN);
    if (HasRemoteSeat())
        return kGameTypeNetwork;
    if (humans == 1)
        return CountSeatsOfType(PT_AI) > 0 ? kGameTypeOneHumanWithComputers
                                           : kGameTypeOneHumanAlone;
    return humans >= 2 ? kGameTypeLocalHumans : kGameTypeNoLocalHuman;
}

const char* COrvexGameEventHandler::GetPlayerName(int32_t seat) const
{
    if (!m_controller || seat < 0)
        return nullptr;
    const CGameSetup& setup = m_controller->GetSetup();
    // The index after the last player names the referee: with two players, seats 0 and 1 are
    // players and 2 is the referee. The test stands before the array bound so that a full table
    // has a referee too.
    if (seat == static_cast<int32_t>(setup.m_playerCount))
        return "Referee";
    if (seat >= kGameSetupSeats || setup.m_seats[seat].m_kind == PT_EMPTY)
        return nullptr;
    return setup.m_seats[seat].m_name;
}

std::string COrvexGameEventHandler::SeatName(int32_t seat) const
{
    const char* name = GetPlayerName(seat);
    return name ? name : "";
}

int32_t COrvexGameEventHandler::GetPlayerScore(int32_t seat) const
{
    // The name lookup doubles as the seat check. The extra bound is needed because the referee of
    // a full table has a name but no entry in the score array.
    return GetPlayerName(seat) && seat < kGameSetupSeats ? m_scores[seat] : 0;
}

int32_t COrvexGameEventHandler::GetLastMoveScore(int32_t seat) const
{
    return GetPlayerName(seat) && seat < kGameSetupSeats ? m_lastMoveScores[seat] : 0;
}

int32_t COrvexGameEventHandler::GetCurrentPlayer() const
{
    return m_gameInProgress ? m_seatToMove : -1;
}

int32_t COrvexGameEventHandler::FindLocalNetworkPlayer() const
{
    if (!m_controller)
        return 0;
    const CGameSetup& setup = m_controller->GetSetup();
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        if (setup.m_seats[seat].m_kind != PT_EMPTY &&
            setup.m_seats[seat].m_node == setup.m_localNode)
            return seat;
    return 0;
}

int32_t COrvexGameEventHandler::GetLocalHumanSeat() const
{
    if (HasRemoteSeat())
        return FindLocalNetworkPlayer();
    const int32_t count =
        m_controller ? static_cast<int32_t>(m_controller->GetSetup().m_playerCount) : 0;
    // The search starts at the seat to move and wraps: with 3 seats and seat 1 to move it tries 1,
    // 2, 0. A person whose turn it is comes first, otherwise the next person.
    for (int32_t step = 0; step < count; ++step)
    {
        const int32_t seat = (m_seatToMove + step) % count;
        if (GetPlayerType(seat, true) == static_cast<int32_t>(PT_HUMAN))
            return seat;
    }
    return 0;
}

void COrvexGameEventHandler::UpdatePlayerPanel(const CGameState& game)
{
    for (int32_t seat = 0; seat < game.GetPlayerCount() && seat < kGameSetupSeats; ++seat)
    {
        m_scores[seat] = game.GetPlayerScore(seat);
        if (m_context->m_interface)
            m_context->m_interface->ShowScore(seat, m_scores[seat]);
    }
}

void COrvexGameEventHandler::UpdateBagCount(const CGameState& game, bool show,
                                            int32_t drawnStillShown)
{
    // The bag is worked out from what lies elsewhere: 100 less the tiles on the board and in the
    // racks. Two full racks of 7 give 86; a first play of 5, refilled to 7, gives 81.
    // drawnStillShown adds tiles back, and a result below 0 is shown as 0.
    int32_t tiles = kTilesInGame + drawnStillShown;
    const int32_t size = game.GetBoardSize();
    for (int32_t row = 0; row < size; ++row)
        for (int32_t column = 0; column < size; ++column)
            tiles -= game.GetLetter(row, column) != 0 ? 1 : 0;
    // A removed player's rack is not subtracted, so those tiles count as in the bag.
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        if (!game.GetPlayerRecord(seat).m_removed)
            tiles -= static_cast<int32_t>(std::strlen(game.GetRack(seat)));
    if (m_context->m_interface)
        m_context->m_interface->SetBagCount(tiles < 0 ? 0 : tiles, show);
}

void COrvexGameEventHandler::LoadCustomDictionary()
{
    // Emptied before any test, so a switched-off option, a rejected file name and a failed load
    // all leave the game without custom words. The entries belong to m_customWords, which must
    // stay filled while a setup points to them.
    m_customWords.Clear();
    m_NextGameSetup.m_customWords = nullptr;
    m_NextGameSetup.m_ownsWordList = 0;
    if (!m_options.m_switches[OPTION_USE_CUSTOM_DICTIONARY] ||
        !IsPlainFileName(m_options.m_customDictionaryFile))
        return;
    const std::string path = CustomDictionaryFolder() + "/" + m_options.m_customDictionaryFile;
    if (m_customWords.Load(path))
        m_NextGameSetup.m_customWords = m_customWords.GetEntries();
}

void COrvexGameEventHandler::StartGame()
{
    if (!m_controller)
        LoadOptions();
    m_gameInProgress = 1;
    m_shownMoveCount = 0;
    m_history.clear();
    m_active = 1;
    m_lastChallengerShown = -2;
    m_autoSaveFailureTold = false;
    m_localNetworkSeat = -1;
    CGameSetup& setup = m_NextGameSetup;
    setup.m_mode = 15;
    setup.m_lesson = 3;
    setup.m_firstLocalHuman = -1;
    uint32_t occupied = 0;
    bool remote = false;
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        CGameSetupSeat& entry = setup.m_seats[seat];
        entry.m_tileCount = 7;
        if (entry.m_kind == PT_EMPTY)
        {
            m_nextDatabaseIndex[seat] = -1;
            continue;
        }
        // This count becomes m_playerCount, and later loops run over seats 0 up to it, so the
        // seats must be filled from 0 without gaps.
        ++occupied;
        remote = remote || entry.m_kind == PT_REMOTE;
        if (entry.m_kind == PT_HUMAN && setup.m_firstLocalHuman < 0)
            setup.m_firstLocalHuman = seat;
    }
    if (remote)
    {
        m_customWords.Clear();
        setup.m_customWords = nullptr;
        // The local seat is the first occupied seat on this node; m_localNetworkSeat stays -1 when
        // there is none.
        for (int32_t seat = 0; seat < kGameSetupSeats && m_localNetworkSeat < 0; ++seat)
            if (setup.m_seats[seat].m_kind != PT_EMPTY &&
                setup.m_seats[seat].m_node == setup.m_localNode)
                m_localNetworkSeat = seat;
    }
    else
    {
        LoadCustomDictionary();
        // UINT32_MAX replaces node numbers an earlier network game may have left in the setup.
        setup.m_localNode = UINT32_MAX;
        setup.m_hostNode = UINT32_MAX;
    }
    m_currentUser = NetworkPlayerIndex();
    setup.m_playerCount = occupied;
    setup.m_reserved = 0;
    IGameInterface* ui = m_context->m_interface;
    if (ui)
    {
        ui->PrepareNewGame(static_cast<int32_t>(occupied));
        ui->SetGameBarPhase(3);
    }
    SetRackInput(true);
    setup.m_autoChallenge = m_options.m_switches[OPTION_AUTO_CHALLENGE];
    setup.m_loseTurnOnFailedChallenge = m_options.m_switches[OPTION_CHALLENGE_PENALTY];
    setup.m_timePenalties = m_options.m_switches[OPTION_TIMERS];
    m_runningAutoChallenge = setup.m_autoChallenge;
    for (uint32_t& clock : m_clocks)
        clock = 0;
    m_controller->StartNewGame();
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        // In a network game just the local seat gets a database index; the others get -1.
        if (!remote)
            m_playerDatabaseIndex[seat] = m_nextDatabaseIndex[seat];
        else
            m_playerDatabaseIndex[seat] = seat == m_localNetworkSeat ? NetworkPlayerIndex() : -1;
        m_scores[seat] = 0;
        m_lastMoveScores[seat] = 0;
        m_bingoCounts[seat] = 0;
    }
    if (ui)
    {
        ui->SetNormalGameBar(GetGameType(), m_options.m_switches[OPTION_AUTO_CHALLENGE],
                             m_options.m_switches[OPTION_TIMERS]);
        ui->SetHintButtons(m_options.m_switches[OPTION_HINTS], m_options.m_switches[OPTION_GUIDES]);
        ui->SetStatusLine(
            HelpOffText(m_options.m_switches[OPTION_HINTS], m_options.m_switches[OPTION_GUIDES]));
    }
    // The clocks stay paused until ReceivedGetMove handles a request at move 0.
    m_clockPaused = 1;
}

// Shows the position and leaves the request stored: CommitHumanMove, ReplyExchange or
// AnswerWithChallenge sends the answer later. A request without a game is freed unanswered.
void COrvexGameEventHandler::ReceivedGetMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !request->m_game)
    {
        FreeRequest(REQUEST_GET_MOVE);
        return;
    }
    IGameInterface* ui = m_context->m_interface;
    const CGameState& game = *request->m_game;
    if (ui && request->m_mayChallenge)
        ui->SetGameBarPhase(5);
    if (m_computerPlayer)
        m_computerPlayer->Attach(game, game.GetRules(), static_cast<int32_t>(request->Seat()));
    // Must be set before PrepareBoardForTurn, whose rack choice may search from this seat. The
    // player test avoids a division by zero.
    m_seatToMove = game.GetPlayerCount() > 0 ? game.GetMoveCount() % game.GetPlayerCount() : 0;
    m_currentUser = HasRemoteSeat() ? NetworkPlayerIndex() : GetSeatDatabaseIndex(m_seatToMove);
    PrepareBoardForTurn(game);
    if (m_context->IsPlayScreenCurrent())
    {
        // With no one else at this machine there is nobody to hide the tiles from.
        if ((HasRemoteSeat() || CountSeatsOfType(PT_HUMAN) <= 1) && !(ui && ui->IsPopupOpen()))
        {
            SetRackInput(true);
            ShowRack(true);
        }
        ResetMoveSearch();
        if (ui)
            ui->ClearHintList();
    }
    PlayEvent("OrvexGetMove");
    if (ui)
        ui->SetGameBarPhase(4);
    ResetMoveSearch();
    if (ui)
        ui->ClearHintList();
    AutoSave();
    // Here the hand-over is asked for just at move 0 or when m_handOverOnLoad is set; that flag is
    // cleared after one use.
    if ((game.GetMoveCount() == 0 || m_handOverOnLoad) && HandsOver())
        ShowHandOverPopup();
    m_handOverOnLoad = 0;
    if (game.GetMoveCount() == 0)
        m_clockPaused = 0;
}

// The mover's clock stops with the reply; in a network game it goes out with the move, and
// the flag keeps it from growing until another seat is to move.
void COrvexGameEventHandler::TimeTheReply()
{
    if (!m_options.m_switches[OPTION_TIMERS])
        return;
    UpdateTimers();
    if (!HasRemoteSeat())
        return;
    m_clockSent = 1;
    if (m_context->m_sendPlayerTime && m_seatToMove >= 0 && m_seatToMove < kGameSetupSeats)
        m_context->m_sendPlayerTime(m_clocks[m_seatToMove], static_cast<uint16_t>(m_seatToMove));
}

void COrvexGameEventHandler::CommitHumanMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request)
        return;
    // The clock goes first so that, in a network game, the time is sent before the move.
    TimeTheReply();
    TakePlayFromBoard();
    const UIPlayRecord& play = m_turnPlay;
    const bool across = play.m_direction == 1;
    CMove answer;
    answer.Set(play.m_letters, across ? play.m_row : play.m_column,
               across ? play.m_column : play.m_row, across, play.m_blank1, play.m_blank2,
               play.m_emptiesRack, static_cast<uint8_t>(play.m_newTiles));
    request->AnswerMove(answer);
    FreeRequest(REQUEST_GET_MOVE);
    SayWhomTheReplyWaitsFor();
    // Reset after the answer is built, since play refers to this same record. TakePlayFromBoard
    // refuses a new play while the old row is still there.
    m_turnPlay = UIPlayRecord();
    if (m_context->m_interface)
        m_context->m_interface->SetGameBarPhase(3);
}

void COrvexGameEventHandler::ReplyExchange(const char* letters)
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request)
        return;
    TimeTheReply();
    CMove answer;
    answer.InitTiles(letters);
    request->AnswerMove(answer);
    FreeRequest(REQUEST_GET_MOVE);
    SayWhomTheReplyWaitsFor();
}

// Away from the host, a reply goes to the host's game, which may still wait for its own player
// (drawing tiles, reading a popup): until it comes back, the status line says for whom.
void COrvexGameEventHandler::SayWhomTheReplyWaitsFor()
{
    IGameInterface* ui = m_context->m_interface;
    if (!ui || !m_controller || !HasRemoteSeat())
        return;
    const CGameSetup& setup = m_controller->GetSetup();
    if (setup.m_hostNode == setup.m_localNode)
        return;
    const int32_t seats = std::min(static_cast<int32_t>(setup.m_playerCount), kGameSetupSeats);
    for (int32_t seat = 0; seat < seats; ++seat)
        if (setup.m_seats[seat].m_node == setup.m_hostNode)
        {
            ui->SetStatusLine(FormatGameText(kWaitingForText, SeatName(seat).c_str()).c_str());
            return;
        }
}

void COrvexGameEventHandler::ReplyPass()
{
    ReplyExchange("");
}

// A challenge can answer either kind of request. A stored move request is tried first and gets a
// move that carries the challenger's seat; otherwise a stored challenge request is answered. With
// neither stored, nothing happens.
void COrvexGameEventHandler::AnswerWithChallenge()
{
    if (const CPlayerRequestPtr move = m_requests[REQUEST_GET_MOVE].m_player)
    {
        if (move->m_mayChallenge && m_options.m_switches[OPTION_TIMERS])
            UpdateTimers();
        CMove answer("");
        answer.m_challenger = static_cast<int8_t>(move->Seat());
        answer.m_noChallenge = 0;
        move->AnswerMove(answer);
        FreeRequest(REQUEST_GET_MOVE);
        SayWhomTheReplyWaitsFor();
        return;
    }
    if (const CPlayerRequestPtr challenge = m_requests[REQUEST_GET_CHALLENGE].m_player)
    {
        challenge->AnswerChallenge();
        FreeRequest(REQUEST_GET_CHALLENGE);
    }
}

void COrvexGameEventHandler::ReceivedGetChallenge()
{
    if (m_context->m_interface)
        m_context->m_interface->SetGameBarPhase(5);
    PlayEvent("OrvexGetChallenge");
}

void COrvexGameEventHandler::ReceivedEndChallengeNow()
{
    if (m_context->m_interface)
        m_context->m_interface->SetGameBarPhase(7);
    FreeRequest(REQUEST_END_CHALLENGE_NOW);
}

// Changes the game bar and frees just this request; a stored move request is left alone, so a
// reply can still answer it.
void COrvexGameEventHandler::ReceivedEndMoveNow()
{
    if (m_context->m_interface)
        m_context->m_interface->SetGameBarPhase(6);
    FreeRequest(REQUEST_END_MOVE_NOW);
}

void COrvexGameEventHandler::ReceivedSetState()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_SET_STATE].m_player;
    IGameInterface* ui = m_context->m_interface;
    if (ui)
        ui->CloseTileDraw();
    if (!request || !request->m_game)
    {
        FreeRequest(REQUEST_SET_STATE);
        return;
    }
    // A finished game is not drawn here: input is locked, and the board, scores and history stay
    // as they are.
    if (request->m_game->IsGameOver())
    {
        SetBoardInput(false);
        SetRackInput(false);
        FreeRequest(REQUEST_SET_STATE);
        return;
    }
    const CGameState& game = *request->m_game;
    UpdateBoard(game);
    UpdateRack(game, false);
    m_shownMoveCount = game.GetMoveCount();
    m_seatToMove = game.GetPlayerCount() > 0 ? m_shownMoveCount % game.GetPlayerCount() : 0;
    if (m_context->IsPlayScreenCurrent())
    {
        SetBoardInput(!game.HasEmptyRack());
        SetRackInput(!game.HasEmptyRack());
        if (ui)
            ui->MarkSeatToMove(m_seatToMove);
    }
    UpdatePlayerPanel(game);
    UpdateBagCount(game, true);
    if (ui)
        ui->RefreshGameBar();
    // Rebuilt from the game at each new state, not appended to, so the list matches even when the
    // state holds fewer moves than before.
    m_history.clear();
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        m_history.push_back(*game.GetMove(index));
    FreeRequest(REQUEST_SET_STATE);
}

void COrvexGameEventHandler::ReceivedNewGame()
{
    m_heldPopup = HELD_NONE;
    m_handOverOnLoad = 0;
    UpdateBoard(CGameState());
    if (IGameInterface* ui = m_context->m_interface)
    {
        ui->CloseTileDraw();
        ui->SetNormalGameBar(GetGameType(), m_options.m_switches[OPTION_AUTO_CHALLENGE],
                             m_options.m_switches[OPTION_TIMERS]);
    }
    PlayEvent("OrvexStartNewGame");
}

void COrvexGameEventHandler::ReceivedJoinGame()
{
    FreeRequest(REQUEST_JOIN_GAME);
}

namespace
{
// Wakes whoever waits on the request's event, if it has one. The handlers call it after the
// controller's work and before the request is freed.
void SignalNodeRequest(const CHandlerRequest& request)
{
    if (request.m_node && request.m_node->m_event)
        request.m_node->m_event->Set();
}
} // namespace

void COrvexGameEventHandler::ReceivedRemovePlayer()
{
    const CHandlerRequest request = m_requests[REQUEST_REMOVE_PLAYER];
    if (request.m_node && m_controller)
    {
        m_controller->RemovePlayer(request.m_node->m_node);
        // The loop's bound includes the player count itself, which names the referee's line on the
        // scoreboard.
        if (m_context->m_interface && m_context->GetCurrentScreen() == kGameScreenState)
            for (int32_t seat = 0;
                 seat <= static_cast<int32_t>(m_controller->GetSetup().m_playerCount); ++seat)
                m_context->m_interface->SetScoreboardName(seat, SeatName(seat).c_str());
    }
    SignalNodeRequest(request);
    FreeRequest(REQUEST_REMOVE_PLAYER);
    // Comes last because ending the game clears the message params, and the waiting side must have
    // had its signal by then.
    EndGameLeftAlone();
}

void COrvexGameEventHandler::ReceivedMigrateHost()
{
    // A game that ended when its other players left stays over.
    if (m_controller && m_gameInProgress)
        m_controller->MigrateHost();
    SignalNodeRequest(m_requests[REQUEST_MIGRATE_HOST]);
    FreeRequest(REQUEST_MIGRATE_HOST);
    EndGameLeftAlone();
}

// Left alone, a player would only be asked again and again between the departed seats' dropped
// turns: the game ends there, as any game ends, with the scores as they stand.
void COrvexGameEventHandler::EndGameLeftAlone()
{
    if (!m_gameInProgress || !m_controller)
        return;
    const CReferee& referee = m_controller->GetReferee();
    const int32_t seats =
        std::min(static_cast<int32_t>(m_controller->GetSetup().m_playerCount), kGameSetupSeats);
    // Computer seats count as playing, so one person left with a computer plays on; empty seats
    // and seats the referee has removed do not count.
    int32_t playing = 0;
    for (int32_t seat = 0; seat < seats; ++seat)
        if (GetPlayerType(seat, true) != static_cast<int32_t>(PT_EMPTY) &&
            !referee.IsSlotRemoved(seat))
            ++playing;
    if (playing > 1)
        return;
    // The controller is told to stop before the requests are cleared and the final state is
    // copied; keep this order.
    m_controller->Stop(true);
    ClearMessageParams();
    EndTheGame(m_controller->GetReferee().CopyGameState());
}

void COrvexGameEventHandler::ReceivedChangeHost()
{
    const CHandlerRequest request = m_requests[REQUEST_CHANGE_HOST];
    if (request.m_node && m_controller)
        m_controller->ChangeHost(request.m_node->m_node);
    SignalNodeRequest(request);
    FreeRequest(REQUEST_CHANGE_HOST);
}

void COrvexGameEventHandler::ReceivedGetTimeUsed()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_TIME_USED].m_player;
    // The seat indexes m_clocks, so one out of range gets no answer. The value is the clock as
    // last updated, not brought forward here.
    if (request && request->Seat() < static_cast<uint32_t>(kGameSetupSeats))
        request->AnswerTimeUsed(m_clocks[request->Seat()]);
    FreeRequest(REQUEST_GET_TIME_USED);
}
