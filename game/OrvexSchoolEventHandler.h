#pragma once

// What the six training handlers share: the debug slots of the requests a mode never gets (the
// request stays pending until the next message or a halt clears it), the trainee's seat, the
// training rack, the refresh of board, rack and panel on a set-state message, the end of a
// notification, and the play surface's board, rack, cursor, character and sounds (any may be
// absent in headless runs).

#include "game/AbstractOrvexEventHandler.h"

#include <cstdint>
#include <string>

class CLexavantBoard;
class COrvexCharacter;
class CRack;

class COrvexSchoolEventHandler : public CAbstractOrvexEventHandler
{
public:
    COrvexSchoolEventHandler(COrvexHandlerContext* context, const char* className);

    void ReceivedGetChallenge() override { NeverReceived("ReceivedGetChallenge"); }
    void ReceivedEndChallengeNow() override { NeverReceived("ReceivedEndChallengeNow"); }
    void ReceivedEndMoveNow() override { NeverReceived("ReceivedEndMoveNow"); }
    void ReceivedJoinGame() override { NeverReceived("ReceivedJoinGame"); }
    void ReceivedRemovePlayer() override { NeverReceived("ReceivedRemovePlayer"); }
    void ReceivedMigrateHost() override { NeverReceived("ReceivedMigrateHost"); }
    void ReceivedChat() override { NeverReceived("ReceivedChat"); }
    // Show state: board, rack and panel of the set-state message's position.
    void ReceivedSetState() override;
    // The position's letters on the board as tiles of earlier turns.
    void UpdateBoard(const CGameState& game) override;
    // The training rack: the rack of the seat to move.
    void UpdateRack(const CGameState& game, bool afterMove) override;

    // The trainee's name as the player database has it ("" for an unknown id).
    std::string GetTraineeName() const;
    int32_t GetTraineeId() const { return m_playerDatabaseIndex[0]; }

protected:
    // The debug line of a slot this mode does not use; the request is left as it is.
    void NeverReceived(const char* slot) const;
    // Seat 0 (and, with a computer partner, seat 1) named after the player; -1 keeps the id.
    void SeatTrainee(int32_t playerId, bool withComputer);
    // Acknowledges the pending notification and drops it.
    void FreeNotifyRequest();
    void PlaySound(const char* name) const;
    void SetStatus(const std::string& text) const;
    // The game bar of this mode with the turn event; hints and guides on, the popup closed.
    void StartGameBar(int32_t turnEvent) const;
    void SetTurnEvent(int32_t turnEvent) const;
    // Board cleared and the cursor empty.
    void ClearPlaySurface() const;
    // The end of an exercise: rack and board take no more input.
    void DisableInput() const;
    // This turn's play as the board holds it (or as ShowCandidateOnBoard laid it without a
    // board); the rack-emptied flag from the on-screen rack.
    void TakePlayFromBoard();
    CLexavantBoard* Board() const;
    CRack* Rack() const;
    // The opponent character, which reacts to the rounds.
    COrvexCharacter* Character() const;
    // Seven tiles of this turn in the play: counted on the board, else the move's own count.
    bool PlacesSevenTiles(UIPlayRecord record) const;

private:
    const char* m_className;
};

// The record of a reported move as the board lays it.
UIPlayRecord MakePlayRecord(const CMove& move);
