#pragma once

#include "wordgame/GameSetup.h"
#include "wordgame/Player.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class CGameRules;
class CReferee;
class IGameServices;

constexpr uint32_t kDefaultComputerDelayMs = 3000;

// The engine's front door for the game application: owns the rule sets and the referee,
// keeps the setup of the game being played, seats the players and starts, stops, loads, saves
// and re-seats games. Every operation runs on the user-interface thread and begins by halting
// the referee.
class CGameController
{
public:
    explicit CGameController(IGameServices* window);
    CGameController(const CGameController&) = delete;
    CGameController& operator=(const CGameController&) = delete;
    virtual ~CGameController();

    // False, with nothing started, when the setup selects no rule set.
    bool StartNewGame();
    bool LoadGame(std::istream& stream);
    void SaveGame(std::ostream& stream);
    void Stop(bool keepPlayers);
    void RemovePlayer(uint32_t node);
    void MigrateHost();
    void ChangeHost(uint32_t newHost);
    bool ConfigureReferee(bool keepSeats, bool createPlayers);

    const CGameSetup& GetSetup() const { return m_setup; }
    CReferee& GetReferee() { return *m_referee; }
    const CReferee& GetReferee() const { return *m_referee; }
    bool IsHalted() const { return m_halted; }
    void SetComputerDelay(uint32_t milliseconds) { m_computerDelayMs = milliseconds; }
    // Seeds the generator of the tile draws, for games that must be played again alike.
    void SeedGenerator(uint32_t seed);

private:
    enum ERuleSet
    {
        kStandardOnePlayer,
        kStandardMultiPlayer,
        kSchool3,
        kSchool4,
        kSchool6,
        kSchool5,
        kSchool7,
        kRuleSetCount
    };

    void HaltReferee(bool keepPlayers);
    CGameRules* SelectRules();
    CPlayerPtr CreateComputerPlayer(int32_t strength) const;
    CPlayerPtr CreateSeatPlayer(int32_t seat, bool keepSeats, bool host) const;
    bool IsOldHostSeatRemoved(uint32_t oldHost) const;
    void DropMessagesFrom(uint32_t node);
    void Resume();

    IGameServices* m_window;
    CGameSetup m_setup;
    std::unique_ptr<CGameRules> m_rules[kRuleSetCount];
    std::unique_ptr<CReferee> m_referee;
    bool m_halted = false;
    uint32_t m_computerDelayMs = kDefaultComputerDelayMs;
};
