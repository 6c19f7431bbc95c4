/*
 * Holds at most one movie player and forwards calls to it, answering 0 for sizes and doing nothing
 * for playback while there is none. Create must come before playback, and Destroy shuts the player
 * down and deletes it.
 */
#include "core/CoreVideo.h"

#include "core/CoreVideoBinkObj.h"
#include "core/CoreVideoManager.h"
#include "core/CoreVideoSmackerObj.h"

CCoreVideo::~CCoreVideo()
{
    Destroy();
}

void CCoreVideo::Play()
{
    if (m_player)
        m_player->Play();
}

void CCoreVideo::Pause()
{
    if (m_player)
        m_player->Pause();
}

void CCoreVideo::Stop()
{
    if (m_player)
        m_player->Stop();
}

uint32_t CCoreVideo::GetWidth()
{
    return m_player ? m_player->GetWidth() : 0;
}

uint32_t CCoreVideo::GetHeight()
{
    return m_player ? m_player->GetHeight() : 0;
}

uint32_t CCoreVideo::QueryReserved()
{
    return m_player ? m_player->QueryReserved() : 0;
}

int32_t CCoreVideo::Create(const CCoreVideoParams* params)
{
    const CCoreVideoParams& used = params ? *params : GetVideoDefaults();
    CCoreVideoObjAbstract* made = nullptr;
    if (used.playerType == CORE_VIDEO_SMACKER)
        made = new CCoreVideoSmackerObj();
    else if (used.playerType == CORE_VIDEO_BINK)
        made = new CCoreVideoBinkObj();
    // An unknown kind leaves made null, so the held player stays and is initialised again with the
    // new parameters.
    if (made)
    {
        // The old player goes first, so its own layer and its registration are gone before the new
        // one initialises.
        Destroy();
        m_player = made;
    }
    if (!m_player)
        return -1;
    m_player->Initialize(&used);
    return 0;
}

void CCoreVideo::Destroy()
{
    if (!m_player)
        return;
    m_player->Shutdown();
    delete m_player;
    m_player = nullptr;
}
