/*
 * Starts and stops the sound library, opens the sound archive and looks up sounds by name. Init
 * opens the digital output and then reserves a fixed set of sample handles from it, which Shutdown
 * gives back before the library itself is closed. LoadSoundList must succeed before
 * LoadSoundNames, which copies the archive's names into the list that FindSound searches. The
 * archive and the name list do not depend on Init, so they can be used and freed without it.
 */
#include "core/CoreSoundEngine.h"

#include <cctype>
#include <cstring>

CCoreSoundEngine* g_pSoundEngine = nullptr;

namespace
{
constexpr uint32_t LOWEST_RETRY_RATE = 11025;
constexpr uint32_t RETRY_RATE = 44100;
constexpr uint32_t PATH_BYTES = 260;

// Kept as the engine has always set them; nothing here reads them.
constexpr uint32_t PREFERENCE_33 = 33;
constexpr uint32_t PREFERENCE_2 = 2;

bool CopyPath(char* out, const char* path)
{
    const size_t length = std::strlen(path);
    // The terminator needs a byte too, so the longest path that fits has 259 characters.
    if (length >= PATH_BYTES)
        return false;
    std::memcpy(out, path, length + 1);
    return true;
}
} // namespace

CCoreSoundEngine::CCoreSoundEngine()
{
    g_pSoundEngine = this;
}

CCoreSoundEngine::~CCoreSoundEngine()
{
    Shutdown();
    // A newer engine may have taken over the global pointer, which must then stay as it is.
    if (g_pSoundEngine == this)
        g_pSoundEngine = nullptr;
}

int32_t CCoreSoundEngine::OpenDigitalOutput(uint32_t rate, uint16_t bits, uint16_t channels)
{
    for (;;)
    {
        m_outputFormat.formatTag = PLAT_WAVE_FORMAT_PCM;
        m_outputFormat.channels = channels;
        m_outputFormat.samplesPerSecond = rate;
        // At 44100 Hz, 16 bits and 2 channels this gives 176400 bytes a second, and the block
        // alignment below comes to 4 bytes.
        m_outputFormat.averageBytesPerSecond = rate * channels * bits / 8;
        m_outputFormat.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        m_outputFormat.bitsPerSample = bits;
        int32_t result = PlatWaveOutOpen(&m_digitalDriver, -1, &m_outputFormat);
        // The test applies only while the wave-out preference is 0. Setting it to 1 before
        // reopening makes the second open use the plain wave output.
        if (result == PLAT_SOUND_OK && PlatSoundGetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT) == 0 &&
            std::strstr(m_digitalDriver->Configuration(), "Emulated"))
        {
            // An emulated direct output is worse than the plain wave output.
            PlatWaveOutClose(m_digitalDriver);
            m_digitalDriver = nullptr;
            PlatSoundSetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT, 1);
            result = PlatWaveOutOpen(&m_digitalDriver, -1, &m_outputFormat);
        }
        if (result == PLAT_SOUND_OK)
            return CORE_SOUND_OK;
        m_digitalDriver = nullptr;
        if (rate / 2 >= LOWEST_RETRY_RATE)
            return CORE_SOUND_NO_DIGITAL_OUTPUT;
        if (bits > 8)
        {
            rate = RETRY_RATE;
            bits = 8;
        }
        else if (channels == 2)
        {
            rate = RETRY_RATE;
            channels = 1;
        }
        else if (m_directSoundAllowed)
        {
            PlatSoundSetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT, 1);
            m_directSoundAllowed = 0;
            rate = RETRY_RATE;
            channels = 2;
        }
        else
            return CORE_SOUND_NO_DIGITAL_OUTPUT;
    }
}

// Opens the outputs, then allocates the sample handles, and sets m_initialised last, so a failure
// on the way leaves the engine uninitialised and Init can be called again. With digital 0 no
// driver is opened and every handle slot stays null.
int32_t CCoreSoundEngine::Init(uint32_t rate, uint16_t bits, uint16_t channels,
                               uint16_t sampleHandles, uint8_t useMidi, uint8_t digital)
{
    if (m_initialised)
        return CORE_SOUND_ALREADY_INITIALISED;
    PlatSoundStartup();
    m_sampleRate = rate;
    m_bitsPerSample = bits;
    m_channels = channels;
    m_sampleHandleCount = sampleHandles;
    m_useMidi = useMidi;
    if (digital)
    {
        PlatSoundSetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT, 0);
        PlatSoundSetPreference(PREFERENCE_33, 1);
        m_directSoundAllowed = 1;
        const int32_t result = OpenDigitalOutput(rate, bits, channels);
        if (result != CORE_SOUND_OK)
            return result;
    }
    // MIDI output fails only if device -1 and then device 0 both refuse to open.
    if (useMidi && PlatMidiOutOpen(-1) != PLAT_SOUND_OK && PlatMidiOutOpen(0) != PLAT_SOUND_OK)
    {
        // Not initialised, so Shutdown would leave the output open: close it here.
        if (m_digitalDriver)
            PlatWaveOutClose(m_digitalDriver);
        m_digitalDriver = nullptr;
        return CORE_SOUND_NO_MIDI_OUTPUT;
    }
    PlatSoundSetPreference(PLAT_SOUND_PREF_SAMPLE_HANDLES, sampleHandles);
    PlatSoundGetPreference(PREFERENCE_2);
    m_sampleHandles = static_cast<CPlatSample**>(CoreAlloc(sampleHandles * sizeof(CPlatSample*)));
    // A null result counts as a failure only when handles were asked for; zero handles need no
    // array.
    if (!m_sampleHandles && sampleHandles)
    {
        if (m_digitalDriver)
            PlatWaveOutClose(m_digitalDriver);
        m_digitalDriver = nullptr;
        return CORE_SOUND_OUT_OF_MEMORY;
    }
    for (uint16_t i = 0; i < sampleHandles; ++i)
    {
        // The driver may have no handle to give, so a slot can be null and every user of the array
        // has to test for that.
        m_sampleHandles[i] = m_digitalDriver ? m_digitalDriver->AllocateSampleHandle() : nullptr;
        if (m_sampleHandles[i])
            m_sampleHandles[i]->Init();
    }
    m_initialised = 1;
    return CORE_SOUND_OK;
}

void CCoreSoundEngine::Shutdown()
{
    if (m_initialised)
    {
        for (uint16_t i = 0; i < m_sampleHandleCount && m_sampleHandles; ++i)
        {
            CPlatSample* sample = m_sampleHandles[i];
            if (!sample)
                continue;
            // A sample that is not done is ended before its handle goes back to the driver. A
            // non-null handle implies a driver, because Init takes handles from nowhere else.
            if (sample->Status() != PLAT_SOUND_DONE)
                sample->End();
            m_digitalDriver->ReleaseSampleHandle(sample);
        }
        CoreFree(m_sampleHandles);
        m_sampleHandles = nullptr;
    }
    // Sounds can be cached without initialising (Play), so these go in any case.
    FreeSoundList();
    FreeSoundNames();
    FreeCache();
    if (m_initialised)
    {
        // The library closes only after the handles, the cache and the archive have been let go,
        // since cached records can still refer to its samples and streams.
        PlatSoundShutdown();
        m_digitalDriver = nullptr;
        m_initialised = 0;
    }
}

void CCoreSoundEngine::Serve()
{
    PlatSoundServe();
}

// Tries the path as given and turns to find only if that fails. The archive object is created once
// and reused, and opening another file closes the one before it.
int32_t CCoreSoundEngine::LoadSoundList(const char* path, CoreSoundFindFunction find)
{
    if (!m_archive)
    {
        m_archive = new CCoreSoundArchive();
        if (!m_archive)
            return CORE_SOUND_OUT_OF_MEMORY;
    }
    if (m_archive->Open(path))
        return CORE_SOUND_OK;
    if (!find)
        return CORE_SOUND_ARCHIVE_NOT_OPENED;
    m_findFunction = find;
    char copy[PATH_BYTES];
    // find may rewrite the path in place, so it gets a 260-byte copy and the caller's string stays
    // untouched. Location code 0 stands for the archive itself.
    if (path && CopyPath(copy, path) && find(copy, 0) && m_archive->Open(copy))
        return CORE_SOUND_OK;
    return CORE_SOUND_ARCHIVE_NOT_OPENED;
}

void CCoreSoundEngine::FreeSoundList()
{
    delete m_archive;
    m_archive = nullptr;
}

void CCoreSoundEngine::LoadSoundNames()
{
    uint32_t count;
    if (!m_archive || !m_archive->IsOpen() || !m_archive->ReadEntryCount(&count))
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        CCoreSoundArchiveEntry entry;
        // An unreadable entry is skipped but still counts in i, so the tags of later names remain
        // their true positions in the archive's table.
        if (!m_archive->ReadEntry(i, &entry))
            continue;
        const size_t length = std::strlen(entry.name);
        char* name = static_cast<char*>(CoreAlloc(static_cast<uint32_t>(length + 1)));
        if (!name)
            return;
        // The entry is local to this pass of the loop, so the list needs its own copy, which
        // FreeSoundNames frees.
        std::memcpy(name, entry.name, length + 1);
        if (!m_names.AddTail(reinterpret_cast<uintptr_t>(name), i))
            CoreFree(name);
    }
}

void CCoreSoundEngine::FreeSoundNames()
{
    // The copies are freed before RemoveAll, because the nodes hold the only pointers to them.
    for (CCoreListNode* node = m_names.GetHead(); node; node = node->m_next)
        CoreFree(reinterpret_cast<char*>(node->m_data));
    m_names.RemoveAll();
}

// Lowers the asked name, compares it exactly with the listed names and returns the entry index, or
// -1 if there is none. Names were added at the tail, so of two equal names the one with the lower
// index wins.
int32_t CCoreSoundEngine::FindSound(const char* name)
{
    if (!name)
        return -1;
    char lower[CORE_SOUND_NAME_BYTES];
    size_t i = 0;
    // At most 255 characters are kept, leaving room for the terminator. The unsigned char cast
    // matters because tolower is undefined for negative values, which a plain char above 127 can
    // have.
    for (; i + 1 < sizeof lower && name[i]; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    lower[i] = 0;
    for (CCoreListNode* node = m_names.GetHead(); node; node = node->m_next)
        if (std::strcmp(reinterpret_cast<const char*>(node->m_data), lower) == 0)
            return static_cast<int32_t>(node->m_tag);
    return -1;
}
