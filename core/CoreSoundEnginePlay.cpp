/*
 * Plays archive sounds by id and keeps a record of each one it has cached in a list whose head is
 * the most recently used. A first request loads a sample's image into the record's own block or
 * opens a stream; a later request for the same id restarts the cached record. Samples share a
 * small pool of driver handles, so a record and its handle point at each other, and the handle's
 * user data decides which record it currently belongs to. Callers hold plain numbers, which are
 * looked up by walking the cache, so a number stops working once its record has been evicted.
 */
#include "core/CoreSoundEngine.h"

#include <cstring>

namespace
{
constexpr uint32_t PATH_BYTES = 260;

// The find function's code for a stream's location code; 0 when the stream cannot be played.
int32_t FindCodeForLocation(uint32_t location)
{
    // The codes are not simply the locations: location 4 becomes 3 and location 13 becomes 4.
    switch (location)
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 13:
        return 4;
    default:
        return 0;
    }
}

CCoreSoundRecord* RecordOf(CCoreListNode* node)
{
    return reinterpret_cast<CCoreSoundRecord*>(node->m_data);
}

void SetOut(uint32_t* outHandle, uint32_t value)
{
    if (outHandle)
        *outHandle = value;
}
} // namespace

int32_t CCoreSoundEngine::LibraryVolume(float volume) const
{
    return static_cast<int32_t>(volume * m_volumeScale * 100.0f);
}

// Walks from the most recently used end. Null means the number was not issued or its record has
// since been freed.
CCoreSoundRecord* CCoreSoundEngine::FindRecord(uint32_t handle)
{
    for (CCoreListNode* node = m_cache.GetHead(); node; node = node->m_next)
        if (RecordOf(node) && RecordOf(node)->m_handle == handle)
            return RecordOf(node);
    return nullptr;
}

// A paused sample does not report done, so its handle stays reserved for a later resume. The
// handle returned may still carry the user data of the record that last played on it, until the
// caller overwrites it.
CPlatSample* CCoreSoundEngine::FindFreeHandle()
{
    for (uint16_t i = 0; i < m_sampleHandleCount && m_sampleHandles; ++i)
        if (m_sampleHandles[i] && m_sampleHandles[i]->Status() == PLAT_SOUND_DONE)
            return m_sampleHandles[i];
    return nullptr;
}

// A record keeps its sample pointer after the sound ends, and the handle may by then serve another
// record. If A finished on a handle and B now plays there, the user data names B, so A gets null
// and stopping A cannot silence B.
CPlatSample* CCoreSoundEngine::OwnedSample(CCoreSoundRecord* record)
{
    CPlatSample* sample = record->m_sample;
    return sample && sample->UserData() == reinterpret_cast<uintptr_t>(record) ? sample : nullptr;
}

int32_t CCoreSoundEngine::ReadEntry(uint32_t id, CCoreSoundArchiveEntry* entry)
{
    return m_archive && m_archive->ReadEntry(id, entry) ? CORE_SOUND_OK : CORE_SOUND_NO_ENTRY;
}

// Loads a sound into the cache without starting it: start is passed as false, so no sample handle
// is taken and the volume of 1.0 is not applied.
int32_t CCoreSoundEngine::Play(uint32_t id)
{
    if (!m_archive || !m_archive->IsOpen())
        return CORE_SOUND_NO_ENTRY;
    // AddToCache stores the id with the node, so a hit means the sound is already loaded. Its
    // place in the list is left as it was.
    if (m_cache.FindField(0, id, nullptr, nullptr))
        return CORE_SOUND_OK;
    CCoreSoundArchiveEntry entry;
    if (ReadEntry(id, &entry) != CORE_SOUND_OK)
        return CORE_SOUND_NO_ENTRY;
    return entry.kind == CORE_SOUND_KIND_SAMPLE
               ? PlaySample(id, 1.0f, &entry, nullptr, nullptr, false)
               : PlayStream(id, 1.0f, &entry, nullptr, nullptr, false);
}

int32_t CCoreSoundEngine::PlayWithCallback(uint32_t id, uint32_t* outHandle, float volume, uint32_t,
                                           uint32_t)
{
    // With a null callback, a restart also clears the one an earlier play left in the record.
    return PlayWithCallbackData(id, nullptr, outHandle, volume, 0, 0);
}

int32_t CCoreSoundEngine::PlayWithCallbackData(uint32_t id, CoreSoundEndCallback callback,
                                               uint32_t* outHandle, float volume, uint32_t,
                                               uint32_t)
{
    if (!m_initialised)
        return CORE_SOUND_NOT_INITIALISED;
    if (!m_archive || !m_archive->IsOpen())
        return CORE_SOUND_NO_ENTRY;
    if (CCoreListNode* node = m_cache.FindField(0, id, nullptr, nullptr))
        return Restart(node, volume, outHandle, callback);
    CCoreSoundArchiveEntry entry;
    if (ReadEntry(id, &entry) != CORE_SOUND_OK)
        return CORE_SOUND_NO_ENTRY;
    return entry.kind == CORE_SOUND_KIND_SAMPLE
               ? PlaySample(id, volume, &entry, outHandle, callback, true)
               : PlayStream(id, volume, &entry, outHandle, callback, true);
}

int32_t CCoreSoundEngine::PlaySample(uint32_t id, float volume, const CCoreSoundArchiveEntry* given,
                                     uint32_t* outHandle, CoreSoundEndCallback callback, bool start)
{
    CCoreSoundArchiveEntry entry;
    if (given)
        entry = *given;
    else if (ReadEntry(id, &entry) != CORE_SOUND_OK)
        return CORE_SOUND_NO_ENTRY;
    // Record and image share one block whose size must fit 32 bits; without this test a huge entry
    // size would wrap to a tiny allocation.
    if (entry.size > UINT32_MAX - sizeof(CCoreSoundRecord))
        return CORE_SOUND_OUT_OF_MEMORY;
    // One CoreFree later releases the record together with its image.
    auto* record = static_cast<CCoreSoundRecord*>(
        CoreAlloc(static_cast<uint32_t>(sizeof(CCoreSoundRecord) + entry.size)));
    if (!record)
        return CORE_SOUND_OUT_OF_MEMORY;
    if (!m_archive || !m_archive->ReadData(entry, record->Wave()))
    {
        CoreFree(record);
        return CORE_SOUND_NO_ENTRY;
    }
    // The number is used up even if starting fails below, so issued numbers can have gaps.
    const uint32_t number = m_nextHandle++;
    SetOut(outHandle, number);
    *record = CCoreSoundRecord{id, number,  callback, CORE_SOUND_KIND_SAMPLE,
                               0,  nullptr, nullptr,  entry.size};
    if (start)
    {
        CPlatSample* sample = FindFreeHandle();
        // The freshly loaded image is dropped as well, so the next attempt reads it from the
        // archive again.
        if (!sample)
        {
            SetOut(outHandle, CORE_SOUND_NO_HANDLE);
            CoreFree(record);
            return CORE_SOUND_NO_FREE_HANDLE;
        }
        sample->Init();
        if (!sample->SetFile(record->Wave(), record->m_dataSize))
        {
            CoreFree(record);
            return CORE_SOUND_WAVE_REFUSED;
        }
        // The rate is kept for Restart. A sound loaded without starting keeps 0, and Restart then
        // leaves the handle's rate alone.
        CPlatWaveInfo info;
        if (PlatReadWaveInfo(record->Wave(), record->m_dataSize, &info))
            record->m_playbackRate = info.rate;
        sample->SetVolume(LibraryVolume(volume));
        // This takes the handle over from the record that used it before. It comes before Start so
        // that the end callback can find its record.
        sample->SetUserData(reinterpret_cast<uintptr_t>(record));
        if (callback)
            sample->RegisterEndCallback(&CCoreSoundEngine::SampleEndCallback);
        sample->Start();
        record->m_sample = sample;
    }
    // The record belongs to the cache from here on and must not be used afterwards: AddToCache
    // frees it when no list node can be had.
    AddToCache(record, entry.size);
    return CORE_SOUND_OK;
}

int32_t CCoreSoundEngine::PlayStream(uint32_t id, float volume, const CCoreSoundArchiveEntry* given,
                                     uint32_t* outHandle, CoreSoundEndCallback callback, bool start)
{
    CCoreSoundArchiveEntry entry;
    if (given)
        entry = *given;
    else if (ReadEntry(id, &entry) != CORE_SOUND_OK)
        return CORE_SOUND_NO_ENTRY;
    const int32_t findCode = FindCodeForLocation(entry.location);
    // An unplayable location counts as success: nothing is opened or cached, and outHandle is left
    // untouched.
    if (findCode == 0)
        return CORE_SOUND_OK;
    if (!m_digitalDriver)
        return CORE_SOUND_STREAM_NOT_OPENED;
    // The name is first tried as it stands. Only if that fails does the find function get a
    // scratch copy, which it can overwrite before the second attempt.
    CPlatStream* stream = m_digitalDriver->OpenStream(entry.name, m_streamBufferSize);
    if (!stream)
    {
        char copy[PATH_BYTES];
        // A name of 259 characters still fits with its terminator; one of 260 is refused.
        if (!m_findFunction || std::strlen(entry.name) >= PATH_BYTES)
            return CORE_SOUND_STREAM_NOT_OPENED;
        std::memcpy(copy, entry.name, std::strlen(entry.name) + 1);
        if (!m_findFunction(copy, findCode))
            return CORE_SOUND_STREAM_NOT_OPENED;
        stream = m_digitalDriver->OpenStream(copy, m_streamBufferSize);
        if (!stream)
        {
            SetOut(outHandle, CORE_SOUND_NO_HANDLE);
            return CORE_SOUND_STREAM_NOT_OPENED;
        }
    }
    const uint32_t rate = stream->DataRate();
    auto* record = static_cast<CCoreSoundRecord*>(CoreAlloc(sizeof(CCoreSoundRecord)));
    if (!record)
    {
        // No record owns the stream yet, so it has to be closed here.
        m_digitalDriver->CloseStream(stream);
        return CORE_SOUND_OUT_OF_MEMORY;
    }
    const uint32_t number = m_nextHandle++;
    SetOut(outHandle, number);
    *record = CCoreSoundRecord{id, number, callback, entry.kind, rate, nullptr, stream, 0};
    // Set even when the stream is not started, because Restart does not set it for streams and the
    // end callback depends on it.
    stream->SetUserData(reinterpret_cast<uintptr_t>(record));
    if (start)
    {
        if (rate)
            stream->SetPlaybackRate(rate);
        stream->SetVolume(LibraryVolume(volume));
        if (callback)
            stream->RegisterEndCallback(&CCoreSoundEngine::StreamEndCallback);
        stream->Start();
    }
    // Size 0 keeps the stream out of the eviction in AddToCache.
    AddToCache(record, 0);
    return CORE_SOUND_OK;
}

// Plays a cached record again under its old number. A sample takes another free handle even while
// it still sounds, so one record can play on several handles at once; m_sample follows the newest,
// and that is the one Pause, Stop and SetVolume reach.
int32_t CCoreSoundEngine::Restart(CCoreListNode* node, float volume, uint32_t* outHandle,
                                  CoreSoundEndCallback callback)
{
    CCoreSoundRecord* record = RecordOf(node);
    if (!record)
        return CORE_SOUND_NO_RECORD;
    uintptr_t handle;
    if (record->m_isStream)
    {
        CPlatStream* stream = record->m_stream;
        // Stored even when null: an end callback registered by an earlier play then finds nothing
        // to call.
        record->m_callback = callback;
        if (callback)
            stream->RegisterEndCallback(&CCoreSoundEngine::StreamEndCallback);
        stream->SetVolume(LibraryVolume(volume));
        if (record->m_playbackRate)
            stream->SetPlaybackRate(record->m_playbackRate);
        stream->Start();
        handle = reinterpret_cast<uintptr_t>(stream);
    }
    else
    {
        CPlatSample* sample = FindFreeHandle();
        if (!sample)
        {
            // Unlike a failed first play, the record stays cached and can be restarted later.
            SetOut(outHandle, CORE_SOUND_NO_HANDLE);
            return CORE_SOUND_NO_FREE_HANDLE;
        }
        sample->Init();
        if (!sample->SetFile(record->Wave(), record->m_dataSize))
            return CORE_SOUND_WAVE_REFUSED;
        // Replaced only after the handle has accepted the image, so a failed restart leaves the
        // old callback in place.
        record->m_callback = callback;
        sample->SetVolume(LibraryVolume(volume));
        sample->SetUserData(reinterpret_cast<uintptr_t>(record));
        if (callback)
            sample->RegisterEndCallback(&CCoreSoundEngine::SampleEndCallback);
        if (record->m_playbackRate)
            sample->SetPlaybackRate(record->m_playbackRate);
        sample->Start();
        record->m_sample = sample;
        handle = reinterpret_cast<uintptr_t>(sample);
    }
    node->m_userWord2 = handle;
    // Marks the sound as most recently used, which puts it last in line for eviction.
    m_cache.MoveToHead(node);
    SetOut(outHandle, record->m_handle);
    return CORE_SOUND_OK;
}

// Takes ownership of the record and evicts from the tail until it fits. With a limit of 1000, a
// total of 900 and a new size of 300, evicting 150 leaves 1050, still too much; evicting 100 more
// gives 950 and the loop ends. If nothing evictable remains, the record is added over the limit.
// It is not in the list during the loop, so it cannot evict itself.
void CCoreSoundEngine::AddToCache(CCoreSoundRecord* record, uint32_t size)
{
    // The least recently used samples make room. Streams count nothing, so closing one would
    // free nothing and silence the music that may be playing from it: they stay.
    for (CCoreListNode* node = m_cache.GetTail();
         node && uint64_t{m_cacheTotal} + size > m_cacheLimit;)
    {
        // Fetched first, because the node may be gone after Remove.
        CCoreListNode* previous = node->m_prev;
        if (node->m_userWord1 > 0)
        {
            m_cacheTotal -= static_cast<uint32_t>(node->m_userWord1);
            FreeRecord(RecordOf(node));
            m_cache.Remove(node);
        }
        node = previous;
    }
    CCoreListNode* node = m_cache.AddHead(reinterpret_cast<uintptr_t>(record), record->m_id);
    if (!node)
    {
        // The sound may already be playing or hold an open stream, so it has to be ended and not
        // merely freed.
        FreeRecord(record);
        return;
    }
    node->m_userWord1 = size;
    node->m_userWord2 = record->m_isStream ? reinterpret_cast<uintptr_t>(record->m_stream)
                                           : reinterpret_cast<uintptr_t>(record->m_sample);
    m_cacheTotal += size;
}

// Ends playback and releases the memory, but leaves the list node and m_cacheTotal to the caller.
void CCoreSoundEngine::FreeRecord(CCoreSoundRecord* record)
{
    if (!record)
        return;
    if (record->m_isStream)
    {
        if (m_digitalDriver && record->m_stream)
            m_digitalDriver->CloseStream(record->m_stream);
    }
    else
    {
        // Every handle still playing the image stops before the image goes.
        for (uint16_t i = 0; i < m_sampleHandleCount && m_sampleHandles; ++i)
        {
            CPlatSample* sample = m_sampleHandles[i];
            // Matched by user data and not by m_sample, which knows just the latest of several
            // handles.
            if (sample && sample->UserData() == reinterpret_cast<uintptr_t>(record))
            {
                sample->End();
                // Otherwise a new record allocated at the same address would seem to own this
                // handle.
                sample->SetUserData(0);
            }
        }
    }
    CoreFree(record);
}

void CCoreSoundEngine::FreeCache()
{
    // FreeRecord does not touch the nodes, so the walk can go on; RemoveAll drops them afterwards.
    for (CCoreListNode* node = m_cache.GetHead(); node; node = node->m_next)
        FreeRecord(RecordOf(node));
    m_cache.RemoveAll();
    m_cacheTotal = 0;
}

// Acts only when the sound is in the state the change starts from: stopped for Resume, playing for
// Pause and Stop. In other states it does nothing and still returns OK; notFound is for an unknown
// number.
int32_t CCoreSoundEngine::ChangePlayback(uint32_t handle, EPlayback change, int32_t notFound)
{
    CCoreSoundRecord* record = FindRecord(handle);
    if (!record)
        return notFound;
    const uint32_t from = change == EPlayback::Resume ? PLAT_SOUND_STOPPED : PLAT_SOUND_PLAYING;
    if (record->m_isStream)
    {
        // Stop does to a stream exactly what Pause does; just samples are really ended.
        if (record->m_stream->Status() == from)
            record->m_stream->Pause(change != EPlayback::Resume);
        return CORE_SOUND_OK;
    }
    CPlatSample* sample = OwnedSample(record);
    if (!sample || sample->Status() != from)
        return CORE_SOUND_OK;
    switch (change)
    {
    case EPlayback::Pause:
        sample->Stop();
        break;
    case EPlayback::Resume:
        sample->Resume();
        break;
    case EPlayback::Stop:
        sample->End();
        break;
    }
    return CORE_SOUND_OK;
}

int32_t CCoreSoundEngine::Pause(uint32_t handle)
{
    if (!m_initialised)
        return CORE_SOUND_NOT_INITIALISED;
    return ChangePlayback(handle, EPlayback::Pause, CORE_SOUND_PAUSE_NOT_FOUND);
}

int32_t CCoreSoundEngine::Resume(uint32_t handle)
{
    return ChangePlayback(handle, EPlayback::Resume, CORE_SOUND_RESUME_NOT_FOUND);
}

int32_t CCoreSoundEngine::Stop(uint32_t handle)
{
    return ChangePlayback(handle, EPlayback::Stop, CORE_SOUND_STOP_NOT_FOUND);
}

// The volume is not remembered: a sound that is not playing ignores it, and Restart applies its
// own. An unknown number is not an error here, unlike in Pause.
int32_t CCoreSoundEngine::SetVolume(uint32_t handle, float volume)
{
    if (!m_initialised)
        return CORE_SOUND_NOT_INITIALISED;
    CCoreSoundRecord* record = FindRecord(handle);
    if (!record)
        return CORE_SOUND_OK;
    if (record->m_isStream)
    {
        if (record->m_stream->Status() == PLAT_SOUND_PLAYING)
            record->m_stream->SetVolume(LibraryVolume(volume));
    }
    else if (CPlatSample* sample = OwnedSample(record);
             sample && sample->Status() == PLAT_SOUND_PLAYING)
        sample->SetVolume(LibraryVolume(volume));
    return CORE_SOUND_OK;
}

// The driver passes just the sample, so the user data leads back to the record. It is 0 once
// FreeRecord has let the handle go.
void CCoreSoundEngine::SampleEndCallback(CPlatSample* sample)
{
    auto* record = reinterpret_cast<CCoreSoundRecord*>(sample->UserData());
    if (record && record->m_callback)
        record->m_callback(record->m_id, record->m_handle);
}

void CCoreSoundEngine::StreamEndCallback(CPlatStream* stream)
{
    auto* record = reinterpret_cast<CCoreSoundRecord*>(stream->UserData());
    if (record && record->m_callback)
        record->m_callback(record->m_id, record->m_handle);
}
