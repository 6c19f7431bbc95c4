/*
 * Turns a text file of event lines into a linked list of records and plays a sound when given an
 * event's name. Initialize stores the port and the audio settings first, since the reading
 * resolves wave names to sound ids through the port. Play requests then search that list, tell the
 * observer and pass the id on to the port. The handler owns the records and their names until
 * ReleaseEvents or the destructor frees them.
 */
#include "game/SoundEventHandler.h"

#include "core/CoreDebug.h"
#include "core/CoreRegistry.h"
#include "guisys/GuiSysTextReaders.h"
#include "plat/PlatRegistryStore.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{
constexpr int32_t kLineBytes = 256;
constexpr int32_t kNameBytes = 128;
} // namespace

CSoundEventHandler::~CSoundEventHandler()
{
    ReleaseEvents();
}

void CSoundEventHandler::Initialize(const char* path, ISoundPort* port, const CAudioSettings* audio,
                                    const char* registryKeyPath, CPlatRegistryStore* store)
{
    m_port = port;
    m_audio = audio;
    ReadEvents(path);
    ReadEnabled(registryKeyPath, store);
}

// A file that cannot be opened, or a missing port, leaves the list as it was; Initialize goes on
// to read the enabled flag either way.
void CSoundEventHandler::ReadEvents(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
    {
        char text[kLineBytes + 64];
        std::snprintf(text, sizeof text,
                      "CSoundEventHandler::Initialize()  Failed to open Data file %s",
                      path ? path : "");
        CoreDebugPrint(text);
        return;
    }
    if (!m_port)
    {
        CoreDebugPrint("CSoundEventHandler::Initialize()  No sound engine");
        std::fclose(file);
        return;
    }
    // AddSoundEvent looks its wave up by name, so the names stay loaded for the whole loop and are
    // freed once the last line is done.
    m_port->LoadSoundNames();
    char line[kLineBytes];
    while (ReadConfigLine(line, sizeof line, file))
    {
        // The marker ends the reading, so lines after it are ignored.
        if (std::strcmp(line, "END_OF_FILE") == 0)
            break;
        // Bounded fields: an overlong token is cut rather than overrunning its buffer.
        char event[kNameBytes] = {};
        char wave[kNameBytes] = {};
        int32_t volume = 0;
        if (std::sscanf(line, "%127s %127s %d", event, wave, &volume) == 3)
            AddSoundEvent(event, wave, volume);
        else
            CoreDebugPrint2(line, "CSoundEventHandler::Initialize  Unreadable line");
    }
    m_port->FreeSoundNames();
    std::fclose(file);
}

void CSoundEventHandler::AddSoundEvent(const char* event, const char* wave, int32_t volume)
{
    const int32_t index = m_port->FindSound(wave);
    // An event whose wave is unknown is reported and left out; the remaining lines are still read.
    if (index < 0)
    {
        char text[2 * kNameBytes + 80];
        std::snprintf(text, sizeof text,
                      "CSoundEventHandler::AddSoundEvent Failed to Get Sound Index  Event::%s  "
                      "WaveFile::%s",
                      event, wave);
        CoreDebugPrint(text);
        return;
    }
    auto* record = new (std::nothrow) CSoundEvent{nullptr, static_cast<uint32_t>(index),
                                                  static_cast<float>(volume) / 100.0f, m_events};
    char* name = new (std::nothrow) char[std::strlen(event) + 1];
    // Deleting null does nothing, so one branch cleans up whichever of the two allocations
    // succeeded.
    if (!record || !name)
    {
        delete record;
        delete[] name;
        return;
    }
    std::strcpy(name, event);
    record->m_name = name;
    // Linking at the head puts a later line in front of an earlier one of the same name, and Find
    // stops at the first match.
    m_events = record;
}

void CSoundEventHandler::ReadEnabled(const char* registryKeyPath, CPlatRegistryStore* store)
{
    // Set before the registry is touched, so effects stay on when the key cannot be opened.
    m_enabled = 1;
    const std::string key = std::string(registryKeyPath ? registryKeyPath : "") + "\\Options";
    CCoreRegistry registry(store ? store : &CPlatRegistryStore::Machine());
    if (registry.Open(key.c_str(), true) != CORE_REGISTRY_OK)
        return;
    uint8_t flag = 1;
    // A value that cannot be read is written back as on, which leaves the default in the registry
    // for the next start.
    if (registry.GetBool("SoundEffectsOn", &flag) == CORE_REGISTRY_OK)
        m_enabled = flag ? 1 : 0;
    else
        registry.SetBool("SoundEffectsOn", 1);
    registry.Close();
}

const CSoundEventHandler::CSoundEvent* CSoundEventHandler::Find(const char* name) const
{
    for (const CSoundEvent* event = m_events; event; event = event->m_next)
        if (name && std::strcmp(event->m_name, name) == 0)
            return event;
    return nullptr;
}

// When one of the early returns is taken, endCallback is dropped without being called, so a caller
// must not wait for it.
void CSoundEventHandler::PlaySoundEvent(const char* name, CoreSoundEndCallback endCallback)
{
    if (!m_enabled || !m_port || (m_audio && (m_audio->m_effectsMuted || !m_audio->m_active)))
        return;
    const CSoundEvent* event = Find(name);
    if (!event)
    {
        char text[kNameBytes + 64];
        std::snprintf(text, sizeof text, "CSoundEventHandler::PlaySoundEvent  Event Not Found %s",
                      name ? name : "");
        CoreDebugPrint(text);
        return;
    }
    // The observer gets the record's own string, which is valid until ReleaseEvents.
    if (m_observer)
        m_observer(event->m_name);
    // Percent becomes the port's 0 to 1 range: 80 gives 0.8. Without audio settings the sound
    // plays at full volume.
    const int32_t volume = m_audio ? m_audio->m_effectsVolume : 100;
    m_port->Play(event->m_soundIndex, static_cast<float>(volume) / 100.0f, endCallback);
}

// Passes over the mute flag, the background check and the effects volume, but still obeys the
// enabled flag. An unknown name is ignored without a message.
void CSoundEventHandler::PlaySoundEventAtFullVolume(const char* name)
{
    if (!m_enabled || !m_port)
        return;
    if (const CSoundEvent* event = Find(name))
    {
        if (m_observer)
            m_observer(event->m_name);
        m_port->Play(event->m_soundIndex, 1.0f, nullptr);
    }
}

void CSoundEventHandler::ReleaseEvents()
{
    while (CSoundEvent* event = m_events)
    {
        // The head moves on before its record is deleted; the loop ends with a null list, so the
        // destructor may follow an explicit release.
        m_events = event->m_next;
        delete[] event->m_name;
        delete event;
    }
}
