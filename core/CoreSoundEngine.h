#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreList.h"
#include "core/CoreSoundArchive.h"

#include "plat/PlatSoundLibrary.h"

#include <cstdint>

// Finds a sound's file: may rewrite the path (260 bytes) in place; true when found. Location
// codes: 0 the archive itself, 1 to 3 and 5 sounds, 4 music.
using CoreSoundFindFunction = bool (*)(char* path, int32_t locationCode);
// Called with (sound id, play-handle number) when a sound finishes.
using CoreSoundEndCallback = void (*)(uint32_t id, uint32_t handle);

enum ECoreSoundStatus : int32_t
{
    CORE_SOUND_OK = 0,
    CORE_SOUND_NOT_INITIALISED = 1,
    CORE_SOUND_ALREADY_INITIALISED = 2,
    CORE_SOUND_NO_DIGITAL_OUTPUT = 3,
    CORE_SOUND_NO_MIDI_OUTPUT = 4,
    CORE_SOUND_OUT_OF_MEMORY = 5,
    CORE_SOUND_ARCHIVE_NOT_OPENED = 6,
    CORE_SOUND_NO_ENTRY = 7,
    CORE_SOUND_NO_FREE_HANDLE = 8,
    CORE_SOUND_WAVE_REFUSED = 9,
    CORE_SOUND_STREAM_NOT_OPENED = 10,
    CORE_SOUND_PAUSE_NOT_FOUND = 11,
    CORE_SOUND_RESUME_NOT_FOUND = 12,
    CORE_SOUND_STOP_NOT_FOUND = 13,
    CORE_SOUND_NO_RECORD = 14,
};

constexpr uint32_t CORE_SOUND_CACHE_LIMIT = 0x200000;
constexpr uint32_t CORE_SOUND_NO_HANDLE = 0xFFFFFFFF;

// A cached sound. For samples the WAVE image follows the record.
struct CCoreSoundRecord
{
    uint32_t m_id;
    uint32_t m_handle;
    CoreSoundEndCallback m_callback;
    uint32_t m_isStream;
    uint32_t m_playbackRate;
    // The sample handle last used, or the open stream.
    CPlatSample* m_sample;
    CPlatStream* m_stream;
    uint32_t m_dataSize;

    uint8_t* Wave() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// Plays the program's sounds by their number in the sound archive: samples from the archive,
// streams from their own files. Recently used sounds stay cached up to 2 MiB of sample data;
// a play-handle number names each cached sound for pause, resume, stop and volume. Everything
// runs on the user-interface thread, end callbacks included (from Serve).
class CCoreSoundEngine : public CCoreAllocated
{
public:
    CCoreSoundEngine();
    CCoreSoundEngine(const CCoreSoundEngine&) = delete;
    CCoreSoundEngine& operator=(const CCoreSoundEngine&) = delete;
    virtual ~CCoreSoundEngine();

    int32_t Init(uint32_t rate, uint16_t bits, uint16_t channels, uint16_t sampleHandles,
                 uint8_t useMidi, uint8_t digital);
    void Shutdown();
    void Serve();

    int32_t LoadSoundList(const char* path, CoreSoundFindFunction find);
    void FreeSoundList();
    void LoadSoundNames();
    void FreeSoundNames();
    int32_t FindSound(const char* name);

    // Loads a sound into the cache without starting it.
    int32_t Play(uint32_t id);
    int32_t PlayWithCallback(uint32_t id, uint32_t* outHandle, float volume, uint32_t, uint32_t);
    int32_t PlayWithCallbackData(uint32_t id, CoreSoundEndCallback callback, uint32_t* outHandle,
                                 float volume, uint32_t, uint32_t);
    int32_t Pause(uint32_t handle);
    int32_t Resume(uint32_t handle);
    int32_t Stop(uint32_t handle);
    int32_t SetVolume(uint32_t handle, float volume);

    void SetFindFunction(CoreSoundFindFunction find) { m_findFunction = find; }
    CoreSoundFindFunction GetFindFunction() const { return m_findFunction; }
    // The digital output, shared with the movie players; null until initialised.
    CPlatSoundDriver* GetDigitalDriver() const { return m_digitalDriver; }
    bool IsInitialised() const { return m_initialised != 0; }
    uint32_t GetCacheTotal() const { return m_cacheTotal; }
    CCoreList* GetCache() { return &m_cache; }
    // The cached record with that play-handle number, or null.
    CCoreSoundRecord* FindRecord(uint32_t handle);

private:
    int32_t OpenDigitalOutput(uint32_t rate, uint16_t bits, uint16_t channels);
    int32_t ReadEntry(uint32_t id, CCoreSoundArchiveEntry* entry);
    int32_t PlaySample(uint32_t id, float volume, const CCoreSoundArchiveEntry* entry,
                       uint32_t* outHandle, CoreSoundEndCallback callback, bool start);
    int32_t PlayStream(uint32_t id, float volume, const CCoreSoundArchiveEntry* entry,
                       uint32_t* outHandle, CoreSoundEndCallback callback, bool start);
    int32_t Restart(CCoreListNode* node, float volume, uint32_t* outHandle,
                    CoreSoundEndCallback callback);
    void AddToCache(CCoreSoundRecord* record, uint32_t size);
    void FreeCache();
    void FreeRecord(CCoreSoundRecord* record);
    CPlatSample* FindFreeHandle();
    // The sample handle that plays this record now, or null: a handle that has since been
    // given to another sound is not this record's any more.
    CPlatSample* OwnedSample(CCoreSoundRecord* record);
    int32_t LibraryVolume(float volume) const;
    enum class EPlayback
    {
        Pause,
        Resume,
        Stop,
    };
    // Pause, Resume and Stop: the change applies only to a sound in the status it starts from
    // (playing, or for a resume stopped); a handle not found answers notFound.
    int32_t ChangePlayback(uint32_t handle, EPlayback change, int32_t notFound);

    static void SampleEndCallback(CPlatSample* sample);
    static void StreamEndCallback(CPlatStream* stream);

    CoreSoundFindFunction m_findFunction = nullptr;
    uint32_t m_nextHandle = 1;
    uint32_t m_streamBufferSize = 0;
    uint32_t m_sampleRate = 0;
    uint16_t m_bitsPerSample = 0;
    uint16_t m_channels = 0;
    uint16_t m_sampleHandleCount = 0;
    uint32_t m_cacheTotal = 0;
    uint32_t m_cacheLimit = CORE_SOUND_CACHE_LIMIT;
    float m_volumeScale = 1.0f;
    uint8_t m_directSoundAllowed = 0;
    uint8_t m_useMidi = 0;
    uint8_t m_initialised = 0;
    CPlatWaveFormat m_outputFormat;
    CPlatSoundDriver* m_digitalDriver = nullptr;
    CPlatSample** m_sampleHandles = nullptr;
    CCoreSoundArchive* m_archive = nullptr;
    // Most recently used first: tag the sound id, user word 1 the bytes counted for it, user
    // word 2 its library handle.
    CCoreList m_cache{false};
    // Node data a copy of the name, tag the entry index.
    CCoreList m_names{false};
};

extern CCoreSoundEngine* g_pSoundEngine;
