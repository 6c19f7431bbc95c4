/*
 * Forwards the port's calls to the engine it was constructed with, which it does not own and which
 * must outlive its use.
 */
#include "game/SoundPort.h"

void CCoreSoundPort::LoadSoundNames()
{
    m_engine->LoadSoundNames();
}

void CCoreSoundPort::FreeSoundNames()
{
    m_engine->FreeSoundNames();
}

int32_t CCoreSoundPort::FindSound(const char* name)
{
    return m_engine->FindSound(name);
}

int32_t CCoreSoundPort::Prepare(uint32_t id)
{
    return m_engine->Play(id);
}

uint32_t CCoreSoundPort::Play(uint32_t id, float volume, CoreSoundEndCallback callback)
{
    // A failed start returns the no-handle value whatever the engine left in handle, so callers
    // have a single value to test.
    uint32_t handle = CORE_SOUND_NO_HANDLE;
    if (m_engine->PlayWithCallbackData(id, callback, &handle, volume, 0, 0) != CORE_SOUND_OK)
        return CORE_SOUND_NO_HANDLE;
    return handle;
}

void CCoreSoundPort::Pause(uint32_t handle)
{
    m_engine->Pause(handle);
}

void CCoreSoundPort::Resume(uint32_t handle)
{
    m_engine->Resume(handle);
}

void CCoreSoundPort::Stop(uint32_t handle)
{
    m_engine->Stop(handle);
}

void CCoreSoundPort::SetVolume(uint32_t handle, float volume)
{
    m_engine->SetVolume(handle, volume);
}
