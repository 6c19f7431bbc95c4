#pragma once

#include <cstdint>
#include <memory>

class CEvent;
class CGameRules;
class CGameState;
struct CMove;

// A seat as the referee sees it. Every player keeps a private copy of the game that the
// referee brings up to date after each record, and answers on the slot thread that asks it.
class CPlayer
{
public:
    CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;
    virtual ~CPlayer();

    // Both must return soon after either event is set: the referee waits for every seat.
    virtual int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) = 0;
    virtual bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) = 0;
    virtual void SetState(bool rulesChanged);
    virtual void SetNetworkInfo(uint32_t hostNode, bool becomeHost, uint32_t node);
    virtual void EndOfGame();
    // True when the wake event (a halt) ended the notification.
    virtual bool NotifyMove(const CMove* record, CEvent* wake);
    virtual uint32_t GetTimeUsed(CEvent* event);
    virtual void GetTimePenalty(CMove* answer, CEvent* endOfMove, CEvent* endOfGame);

    // Binds the player to its seat of the game and refreshes its private copy.
    void Attach(const CGameState& game, const CGameRules* rules, int32_t seat);
    void SetGameState(const CGameState& game, const CGameRules* rules, int32_t seat);

    const CGameState* GetPrivateGame() const { return m_game.get(); }
    CGameState* GetPrivateGame() { return m_game.get(); }
    int32_t GetSeat() const { return m_seat; }

protected:
    const CGameRules* m_rules = nullptr;
    // The instance of m_rules: what SetState built for it holds only for that rule set.
    uint64_t m_rulesInstance = 0;
    std::unique_ptr<CGameState> m_game;
    int32_t m_seat = 0;
    int32_t m_otherSeat = 1;
};

using CPlayerPtr = std::unique_ptr<CPlayer>;

// The seat on turn is asked for its move, any other seat that may challenge for a challenge;
// otherwise the answer keeps the no-challenge record the referee put there.
void AskPlayerForMove(CPlayer& player, CMove* answer, CEvent* endOfMove, CEvent* endOfGame);

// Applies the record to the player's copy, then tells the player; true when woken.
bool NotifyPlayerOfMove(CPlayer& player, const CMove& record, CEvent* wake);
