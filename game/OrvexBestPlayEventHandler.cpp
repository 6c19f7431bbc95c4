/*
 * Plays an exercise of several rounds, each a new game, and compares the trainee's points with the
 * best play found. ReceivedGetMove sets m_referenceScore for the position, CommitHumanMove
 * answers, ReceivedNotifyMove books the move through CountRound, and ReceivedEndOfGame starts the
 * next game until GetRoundCount rounds are counted. The round number and both totals run on across
 * games and are zeroed by StartMiniGame, while the reference score belongs to one position and has
 * to be computed before its move is counted.
 */
#include "game/OrvexBestPlayEventHandler.h"

#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"
#include "wordgame/Vocabulary.h"

#include <algorithm>

namespace
{
// The rounds shown while no exercise is in progress.
constexpr int32_t kIdleRoundCount = 20;
} // namespace

COrvexBestPlayEventHandler::COrvexBestPlayEventHandler(COrvexHandlerContext* context,
                                                       CGameController* controller)
    : COrvexBestPlayEventHandler(context, controller, "COrvexBestPlayEventHandler", 3)
{
}

COrvexBestPlayEventHandler::COrvexBestPlayEventHandler(COrvexHandlerContext* context,
                                                       CGameController* controller,
                                                       const char* className, int32_t mode)
    : COrvexSchoolEventHandler(context, className)
{
    Reset(controller);
    m_miniGameMode = mode;
    m_NextGameSetup.m_mode = 15;
    m_NextGameSetup.m_playerCount = 2;
    m_trainingRound = 0;
    m_trainingPlayerPoints = 0;
    m_trainingReferencePoints = 0;
    m_playerDatabaseIndex[0] = -1;
}

int32_t COrvexBestPlayEventHandler::GetRoundCount() const
{
    // A tuning value of 0 or less still gives one round.
    return std::max(g_GenericData.m_bestPlayExercises, 1);
}

void COrvexBestPlayEventHandler::StartMiniGame(int32_t playerId)
{
    m_trainingRound = 0;
    m_trainingPlayerPoints = 0;
    m_trainingReferencePoints = 0;
    m_referenceScore = 0;
    SeatTrainee(playerId, true);
    if (!m_controller)
        return;
    m_controller->StartNewGame();
    m_gameInProgress = 1;
    SetAutoCommit(0);
    StartGameBar(3);
    ClearPlaySurface();
    if (m_context->m_interface)
        m_context->m_interface->PrepareNewGame(1);
    ShowModeHint();
}

void COrvexBestPlayEventHandler::ReceivedGetMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    UpdateRack(game, false);
    SetTurnEvent(4);
    SetTurnEvent(0);
    PlaySound("OrvexGetMove");
    ComputeCandidateMoves(10);
    // ComputeCandidateMoves presets the slots to -1, so a position without a play gives 0 here: a
    // best play of 74 stays 74, and -1 does not take a point off the reference total.
    m_referenceScore = std::max<int32_t>(m_candidates[0].m_score, 0);
    UpdatePlayerPanel(game);
    ResetMoveSearch();
    if (m_context->m_interface)
        m_context->m_interface->ClearHintList();
}

void COrvexBestPlayEventHandler::CommitHumanMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request)
        return;
    TakePlayFromBoard();
    const UIPlayRecord& play = m_turnPlay;
    const bool across = play.m_direction == 1;
    CMove answer;
    answer.Set(play.m_letters, across ? play.m_row : play.m_column,
               across ? play.m_column : play.m_row, across, play.m_blank1, play.m_blank2,
               play.m_emptiesRack, static_cast<uint8_t>(play.m_newTiles));
    request->AnswerMove(answer);
    FreeRequest(REQUEST_GET_MOVE);
    // The local play refers to m_turnPlay, so the record is cleared after the answer has been
    // built from it.
    m_turnPlay = UIPlayRecord();
    SetTurnEvent(8);
}

// With a move of 24 points and a reference of 30 the totals grow by 24 and 30. After an invalid
// word or an automatic move they grow by 0 and 30, and the round counts all the same.
void COrvexBestPlayEventHandler::CountRound(const CMove& move, const CGameState& game)
{
    if (!m_autoCommit && !game.LastMoveFormedInvalidWord())
        m_trainingPlayerPoints += move.m_score;
    ++m_trainingRound;
    m_trainingReferencePoints += m_referenceScore;
}

void COrvexBestPlayEventHandler::ReceivedNotifyMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    const CMove& move = request->m_record;
    const UIPlayRecord record = MakePlayRecord(move);
    CLexavantBoard* board = Board();
    COrvexCharacter* character = Character();
    if (character && PlacesSevenTiles(record))
        character->ReactToEvent(true, false, false, false, 0, 0);
    // Shown before the verdict is looked at; for a challenged play ReturnNewTilesToRack below
    // takes the new tiles back.
    if (board)
        board->ShowPlay(&record);
    SetTurnEvent(4);
    // A challenged play does not reach CountRound: the round number and the totals stay, so
    // ReceivedEndOfGame still sees that round as not played.
    if (move.IsChallenge())
    {
        SetStatus("Orvex challenged your play successfully");
        if (board)
            board->ReturnNewTilesToRack();
        PlaySound("OrvexWordChallengedSuccessful");
    }
    else
    {
        const bool added = AddWordsOfMove(game);
        if (m_context->m_interface)
            m_context->m_interface->RefreshWordsPopup(added);
        CountRound(move, game);
        // Queued after a seven-tile clip of the same report, this one replaces it.
        if (character)
            character->ReactToEvent(false, false, false, false, move.m_score, m_referenceScore);
        UpdatePlayerPanel(game);
    }
    FreeNotifyRequest();
}

void COrvexBestPlayEventHandler::ReceivedEndOfGame()
{
    if (m_controller)
    {
        // The finished game is copied and recorded before StartNewGame below can replace it.
        const CGameState game = m_controller->GetReferee().CopyGameState();
        RecordGameVocabulary(GetTraineeName().c_str(), &game, 0, GetTraineeId());
    }
    // Freed before the branch, because the path to the next round returns early.
    FreeRequest(REQUEST_END_OF_GAME);
    // With 5 rounds, a count of 4 starts another game and a count of 5 goes on to the closing
    // steps. The totals are kept, unlike in StartMiniGame.
    if (m_trainingRound < GetRoundCount() && m_controller)
    {
        m_controller->StartNewGame();
        m_gameInProgress = 1;
        if (m_context->m_interface)
        {
            m_context->m_interface->SetTrainingGameBar(m_miniGameMode);
            m_context->m_interface->SetGameBarPhase(3);
        }
        if (CLexavantBoard* board = Board())
            board->Clear();
        return;
    }
    if (COrvexCharacter* character = Character())
        character->ReactToEvent(false, false, true, false, 0, 0);
    m_gameInProgress = 0;
    // Text 80 needs equal totals: 150 of 150 gives 80, 149 of 150 gives 79.
    SetStatus(GetGameText(m_trainingPlayerPoints == m_trainingReferencePoints ? 80 : 79));
    PlaySound("OrvexEndOfGame");
    SetAutoCommit(0);
    SetTurnEvent(8);
    DisableInput();
}

void COrvexBestPlayEventHandler::ShowPanel()
{
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    ui->SetRoundPanelLine1(m_trainingRound, GetRoundCount());
    ui->SetRoundPanelLine2(m_trainingPlayerPoints, m_trainingReferencePoints);
    ui->SetRoundPanelLine3(m_referenceScore);
}

void COrvexBestPlayEventHandler::UpdatePlayerPanel(const CGameState&)
{
    ShowPanel();
}

void COrvexBestPlayEventHandler::UpdateStatus()
{
    if (m_gameInProgress)
    {
        ShowPanel();
        return;
    }
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    // The zeros go to the panel alone; the round number shown is the last one reached, and the
    // totals keep their values.
    ui->SetRoundPanelLine1(m_trainingRound, kIdleRoundCount);
    ui->SetRoundPanelLine2(0, 0);
    ui->SetRoundPanelLine3(0);
}
