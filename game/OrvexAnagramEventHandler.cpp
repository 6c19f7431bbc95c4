/*
 * Runs the one-player word round as a loop over the referee's requests. StartMiniGame seats the
 * trainee and starts the game, ReceivedGetMove refreshes the rack, CommitHumanMove turns the play
 * on the board into an answer, and ReceivedNotifyMove handles the verdict on it. The steps share
 * m_lastAnswer: a commit fills it, a challenge empties it, and ShowWaitingAnswer counts and shows
 * what is left at the next request or the round's end. A challenge therefore has to be handled
 * before the next request, or the refused word would count as found.
 */
#include "game/OrvexAnagramEventHandler.h"

#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"
#include "wordgame/Vocabulary.h"

#include <cstring>
#include <vector>

COrvexAnagramEventHandler::COrvexAnagramEventHandler(COrvexHandlerContext* context,
                                                     CGameController* controller)
    : COrvexSchoolEventHandler(context, "COrvexAnagramEventHandler")
{
    CLexavantBoard::ResetPlayRecord(&m_lastAnswer);
    Reset(controller);
    m_miniGameMode = 1;
    m_NextGameSetup.m_mode = 15;
    m_NextGameSetup.m_playerCount = 1;
    m_playerDatabaseIndex[0] = -1;
}

void COrvexAnagramEventHandler::StartMiniGame(int32_t playerId)
{
    SeatTrainee(playerId, false);
    if (!m_controller)
        return;
    m_controller->StartNewGame();
    m_gameInProgress = 1;
    SetAutoCommit(0);
    m_foundCount = 0;
    StartGameBar(3);
    ClearPlaySurface();
    // An answer left from an earlier round would otherwise be counted and shown at this round's
    // first request.
    CLexavantBoard::ResetPlayRecord(&m_lastAnswer);
    if (m_context->m_interface)
        m_context->m_interface->PrepareNewGame(1);
    ShowModeHint();
}

int32_t COrvexAnagramEventHandler::GetAnswerCount()
{
    if (!m_controller)
        return 0;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameRules* rules = m_controller->GetReferee().GetRules();
    return rules ? rules->m_targetWords : 0;
}

void COrvexAnagramEventHandler::ShowPanel()
{
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    // With 3 words found, 12 target words and 5 moves made, the lines receive (3, 12) and (3, 5).
    ui->SetAnagramPanelLine1(m_foundCount, GetAnswerCount());
    ui->SetAnagramPanelLine2(m_foundCount, GetMoveCount());
}

void COrvexAnagramEventHandler::ShowWaitingAnswer(const CGameState& game)
{
    if (!m_lastAnswer.m_letters[0])
        return;
    // A word committed automatically is still shown and listed, but it does not raise the found
    // count, which then falls behind the move count.
    if (!m_autoCommit)
        ++m_foundCount;
    if (CLexavantBoard* board = Board())
        board->ShowPlay(&m_lastAnswer);
    PlaySound("OrvexWordPlayed");
    ShowPanel();
    const bool added = AddWordsOfMove(game);
    if (m_context->m_interface)
        m_context->m_interface->RefreshWordsPopup(added);
    // Emptied once shown, so that the next request or the round's end does not count the same word
    // again.
    CLexavantBoard::ResetPlayRecord(&m_lastAnswer);
}

void COrvexAnagramEventHandler::ReceivedGetMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    ShowWaitingAnswer(game);
    UpdateRack(game, false);
    SetTurnEvent(4);
    PlaySound("OrvexGetMove");
    // Before the first move no answer waits, so ShowWaitingAnswer has drawn nothing and the panel
    // is filled here; later requests leave the word page and the pattern as they stand.
    if (GetMoveCount() == 0)
    {
        if (CLexavantBoard* board = Board())
            board->ShowWordPage(0, true);
        ShowPanel();
        ShowLessonPattern();
    }
    ResetMoveSearch();
    if (m_context->m_interface)
        m_context->m_interface->ClearHintList();
}

bool COrvexAnagramEventHandler::WasWordPlayed(const char* word)
{
    if (!m_controller)
        return false;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameState& game = m_controller->GetReferee().GetGameState();
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        if (std::strncmp(game.GetMove(index)->m_word, word, kMoveWordSize) == 0)
            return true;
    return false;
}

void COrvexAnagramEventHandler::CommitHumanMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request)
        return;
    TakePlayFromBoard();
    const UIPlayRecord play = m_turnPlay;
    m_turnPlay = UIPlayRecord();
    // For a repeated word the request stays open and m_lastAnswer is not touched, so the trainee
    // can commit another word to the same request.
    if (WasWordPlayed(play.m_letters))
    {
        if (CLexavantBoard* board = Board())
        {
            board->ReturnNewTilesToRack();
            board->ShowChallengeResult(&play, false);
        }
        PlaySound("OrvexWordChallengedSuccessful");
        SetStatus(GetGameText(47));
    }
    else
    {
        const bool across = play.m_direction == 1;
        CMove answer;
        // The line goes first, then the start on that line: a play across at row 14, column 5
        // passes (14, 5), one down from row 3 in column 7 passes (7, 3).
        answer.Set(play.m_letters, across ? play.m_row : play.m_column,
                   across ? play.m_column : play.m_row, across, play.m_blank1, play.m_blank2,
                   play.m_emptiesRack, static_cast<uint8_t>(play.m_newTiles));
        // Stored before the answer goes out, so that ReceivedNotifyMove finds the play the verdict
        // is about.
        m_lastAnswer = play;
        request->AnswerMove(answer);
        FreeRequest(REQUEST_GET_MOVE);
    }
    SetTurnEvent(8);
}

void COrvexAnagramEventHandler::ReceivedNotifyMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request)
        return;
    if (request->m_record.IsChallenge())
    {
        if (CLexavantBoard* board = Board())
        {
            board->ReturnNewTilesToRack();
            board->ShowChallengeResult(&m_lastAnswer, false);
        }
        PlaySound("OrvexWordChallengedSuccessful");
        // The record must still be filled here. A word the lexicon knows gets text 47, the one
        // CommitHumanMove shows for a word already played; other words get 45.
        SetStatus(GetGameText(IsWordInLexicon(m_lastAnswer.m_letters) ? 47 : 45));
        PlaySound("OrvexWordChallengedSuccessful");
        ShowPanel();
        CLexavantBoard::ResetPlayRecord(&m_lastAnswer);
    }
    else if (COrvexCharacter* character = Character();
             character && IsWordInLexicon(m_lastAnswer.m_letters))
        character->ReactToEvent(false, false, false, true, 0, 0);
    FreeNotifyRequest();
}

void COrvexAnagramEventHandler::ReceivedEndOfGame()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_END_OF_GAME].m_player;
    m_gameInProgress = 0;
    if (request && request->m_game)
        ShowWaitingAnswer(*request->m_game);
    // Cleared after the last answer is shown, because ShowWaitingAnswer reads the flag to decide
    // whether the word counts.
    SetAutoCommit(0);
    // Compared with the moves made, not with the target words: 12 counted in 12 moves gives text
    // 80, 11 in 12 gives 79.
    const bool allFound = m_foundCount == GetMoveCount();
    SetStatus(GetGameText(allFound ? 80 : 79));
    if (COrvexCharacter* character = Character(); character && allFound)
        character->ReactToEvent(false, false, true, false, 0, 0);
    PlaySound("OrvexEndOfGame");
    if (m_controller)
    {
        const CGameState game = m_controller->GetReferee().CopyGameState();
        RecordGameVocabulary(GetTraineeName().c_str(), &game, 0, GetTraineeId());
    }
    SetTurnEvent(8);
    DisableInput();
    FreeRequest(REQUEST_END_OF_GAME);
}

void COrvexAnagramEventHandler::ReceivedSetState()
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_SET_STATE].m_player;
    if (request && request->m_game)
        UpdateRack(*request->m_game, false);
}

void COrvexAnagramEventHandler::ShowLessonPattern()
{
    CLexavantBoard* board = Board();
    if (!board || !m_controller)
        return;
    // The pattern is copied under the lock and drawn after its release, so the board does not work
    // while the referee is locked.
    std::string first, second;
    {
        auto lock = m_controller->GetReferee().LockGame();
        const CGameRules* rules = m_controller->GetReferee().GetRules();
        if (!rules)
            return;
        first.assign(rules->m_prefix, strnlen(rules->m_prefix, sizeof rules->m_prefix));
        second.assign(rules->m_suffix, strnlen(rules->m_suffix, sizeof rules->m_suffix));
    }
    board->ShowLessonWords(first.c_str(), second.c_str());
}

// Collects the words under the lock, then filters the copies. With the moves CAT, XQZ, CAT, DOG
// and XQZ not in the lexicon, index 1 gives DOG: CAT is kept, XQZ and the second CAT are skipped,
// and one word is kept when DOG comes. An index below the move count can still fail when words
// were skipped; *word is then left unchanged.
bool COrvexAnagramEventHandler::GetMoveWord(int32_t index, std::string* word)
{
    if (!m_controller || index < 0 || index >= GetMoveCount())
        return false;
    std::vector<std::string> moveWords;
    {
        auto lock = m_controller->GetReferee().LockGame();
        const CGameState& game = m_controller->GetReferee().GetGameState();
        for (int32_t move = 0; move < game.GetMoveCount(); ++move)
        {
            const char* text = game.GetMove(move)->m_word;
            moveWords.emplace_back(text, strnlen(text, kMoveWordSize));
        }
    }
    std::vector<std::string> kept;
    for (const std::string& candidate : moveWords)
    {
        if (!IsWordInLexicon(candidate.c_str()))
            continue;
        bool repeated = false;
        for (const std::string& earlier : kept)
            repeated = repeated || earlier == candidate;
        if (repeated)
            continue;
        if (static_cast<int32_t>(kept.size()) == index)
        {
            *word = candidate;
            return true;
        }
        kept.push_back(candidate);
    }
    return false;
}

void COrvexAnagramEventHandler::UpdateStatus()
{
    if (m_gameInProgress)
    {
        ShowPanel();
        return;
    }
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    ui->SetAnagramPanelLine1(0, 0);
    ui->SetAnagramPanelLine2(0, 0);
}
