#pragma once

#include "wordgame/PlayerRequest.h"

#include <cstdint>
#include <memory>

// A network node change for the normal-game handler (KUJM_REMOVE_PLAYER, KUJM_MIGRATE_HOST,
// KUJM_CHANGE_HOST): the node and, when the poster waits, the event it waits on.
struct CNodeRequest
{
    uint32_t m_node = 0;
    std::shared_ptr<CEvent> m_event;
};

// One request as a handler keeps it: a player's request or a node change.
struct CHandlerRequest
{
    CPlayerRequestPtr m_player;
    std::shared_ptr<CNodeRequest> m_node;

    explicit operator bool() const { return m_player || m_node; }
    void Reset()
    {
        m_player.reset();
        m_node.reset();
    }
};
