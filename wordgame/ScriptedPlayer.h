#pragma once

#include "wordgame/Player.h"

#include <cstdint>
#include <memory>

class CLexiconCursor;

// The computer seat's stand-in until the real computer player takes over: after its delay it
// plays the highest-scoring placement of words that the rules' lexicon accepts, first found
// on a tie, else exchanges its whole rack when it may, else passes. It never challenges. The
// same position always gives the same move, so games replay alike on any thread.
class CScriptedPlayer : public CPlayer
{
public:
    CScriptedPlayer(int32_t strength, uint32_t delayMs);
    ~CScriptedPlayer() override;

    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override;
    void SetState(bool rulesChanged) override;

    int32_t GetStrength() const { return m_strength; }

private:
    int32_t m_strength;
    uint32_t m_delayMs;
    std::unique_ptr<CLexiconCursor> m_lexicon;
};

std::unique_ptr<CScriptedPlayer> CreateScriptedPlayer(int32_t strength, uint32_t delayMs);

// The scripted choice for the seat on turn of the game.
CMove ChooseScriptedMove(const CGameState& game, int32_t seat, CLexiconCursor& lexicon);
