/*
 * Plays audio tracks from CD drives through the platform provider, singly, from a play list or
 * shuffled. InitCDAudio must succeed first: it lists the drives, reads their tracks and only then
 * lets the play calls through. Each node of m_devices carries a device record, with its track list
 * and play list in the two user words. A play call leaves its drive open and notes it in
 * m_deviceOpen. When the track ends, the notification reaches OnNotify, which uses m_playMode to
 * start the next one.
 */
#include "core/CoreCD.h"

#include "core/CoreDebug.h"

#include "plat/PlatCdAudio.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

CCoreCD g_CDAudio;

namespace
{
constexpr uint32_t ERROR_TEXT_BYTES = 256;
char g_errorText[ERROR_TEXT_BYTES];

// Indexed by error code, so the order must follow the CORE_CD_ values. Slot 0 stands for success
// and has no text; ReportError returns before reading it.
const char* const g_codeTexts[] = {
    nullptr,
    "CD System has not been initialized.",
    "No CD-ROM devices present.",
    "Error when trying to allocate memory.",
    "Error obtaining system information.",
    "Error when trying to open the CD player.",
    "Error when trying to close the CD player.",
    "Error when trying to read CD information.",
    "Error when retrieving track information.",
    "Error when trying to set CD information.",
    "Error when trying to play a track.",
    "Error when trying to pause the playing of a track.",
    "An invalid device number was specified.",
    "An invalid parameter was specified.",
    "An invalid track number was specified.",
    "An invalid play list index was specified.",
    "No playable track found.",
    "The track number specified was not an audio track.",
};

IPlatCdAudioProvider* Provider()
{
    return PlatCdAudioProvider();
}

CCoreCDTrack* TrackOf(CCoreListNode* node)
{
    return reinterpret_cast<CCoreCDTrack*>(node->m_data);
}
} // namespace

// For g_CDAudio this runs during static destruction, and drives still listed then cause provider
// calls at that point.
CCoreCD::~CCoreCD()
{
    CloseAll();
}

uint32_t CCoreCD::ReportError(uint32_t code)
{
    if (code == CORE_CD_OK)
        return code;
    CoreDebugPrint(code < std::size(g_codeTexts) ? g_codeTexts[code] : "Unknown error.");
    return code;
}

// Prints two lines, the provider's own text and then the text for code, and hands back code rather
// than the provider's error. The last byte is forced to zero in case the provider fills the whole
// buffer.
uint32_t CCoreCD::CommandFailed(uint32_t error, uint32_t code)
{
    Provider()->ErrorText(error, g_errorText, ERROR_TEXT_BYTES);
    g_errorText[ERROR_TEXT_BYTES - 1] = 0;
    CoreDebugPrint(g_errorText);
    return ReportError(code);
}

CCoreCDDevice* CCoreCD::FindDevice(uint32_t device)
{
    CCoreListNode* node = m_devices.FindField(0, device, nullptr, nullptr);
    return node ? reinterpret_cast<CCoreCDDevice*>(node->m_data) : nullptr;
}

CCoreCDTrackList* CCoreCD::GetTrackList(uint32_t device)
{
    CCoreListNode* node = m_devices.FindField(0, device, nullptr, nullptr);
    return node ? reinterpret_cast<CCoreCDTrackList*>(node->m_userWord1) : nullptr;
}

CCoreCDPlayList* CCoreCD::GetPlayList(uint32_t device)
{
    CCoreListNode* node = m_devices.FindField(0, device, nullptr, nullptr);
    return node ? reinterpret_cast<CCoreCDPlayList*>(node->m_userWord2) : nullptr;
}

uint32_t CCoreCD::OpenDevice(CCoreCDDevice* device)
{
    // A non-zero m_deviceId means the drive is open, so a second call reuses the handle. The id is
    // stored only after a successful open.
    if (device->m_deviceId)
        return CORE_CD_OK;
    uint32_t id = 0;
    if (const uint32_t error = Provider()->Open(device->m_name, &id))
        return CommandFailed(error, CORE_CD_OPEN);
    device->m_deviceId = id;
    return CORE_CD_OK;
}

uint32_t CCoreCD::CloseDevice(CCoreCDDevice* device)
{
    // The record is cleared before the provider is asked, so a failed close still leaves the drive
    // marked as closed and the same id is not closed twice.
    const uint32_t id = device->m_deviceId;
    device->m_deviceId = 0;
    if (m_deviceOpen == device->m_number)
        m_deviceOpen = 0;
    if (!id)
        return CORE_CD_OK;
    if (const uint32_t error = Provider()->Close(id))
        return CommandFailed(error, CORE_CD_CLOSE);
    return CORE_CD_OK;
}

uint32_t CCoreCD::AddDevice(uint32_t number, const char* name, const char* product)
{
    auto* device = static_cast<CCoreCDDevice*>(CoreAlloc(sizeof(CCoreCDDevice)));
    auto* tracks = new CCoreCDTrackList();
    auto* playList = new CCoreCDPlayList();
    // The node is tagged with the drive number, which is what FindDevice, GetTrackList and
    // GetPlayList search for.
    CCoreListNode* node = device && tracks && playList
                              ? m_devices.AddTail(reinterpret_cast<uintptr_t>(device), number)
                              : nullptr;
    if (!node)
    {
        CoreFree(device);
        delete tracks;
        delete playList;
        // Running out of memory for one drive also drops the drives added before it.
        m_devices.RemoveAll();
        return ReportError(CORE_CD_OUT_OF_MEMORY);
    }
    // Zeroing marks the drive as closed and without media. It also supplies the terminators for
    // the copies below, which stop one byte short of each array and so cut long names.
    std::memset(device, 0, sizeof *device);
    device->m_number = number;
    std::strncpy(device->m_name, name, sizeof device->m_name - 1);
    std::strncpy(device->m_product, product, sizeof device->m_product - 1);
    node->m_userWord1 = reinterpret_cast<uintptr_t>(tracks);
    node->m_userWord2 = reinterpret_cast<uintptr_t>(playList);
    return CORE_CD_OK;
}

uint32_t CCoreCD::ReadMediaPresent(CCoreCDDevice* device)
{
    if (const uint32_t result = OpenDevice(device))
        return result;
    bool present = false;
    const uint32_t error = Provider()->MediaPresent(device->m_deviceId, &present);
    // Closing before the error is examined keeps a failed query from leaving the drive open. The
    // query's error takes precedence over one from closing, and m_mediaPresent then keeps its old
    // value.
    const uint32_t closed = CloseDevice(device);
    if (error)
        return CommandFailed(error, CORE_CD_READ_INFO);
    device->m_mediaPresent = present ? 1 : 0;
    return closed;
}

uint32_t CCoreCD::Init()
{
    uint32_t count = 0;
    if (const uint32_t error = Provider()->DeviceCount(&count))
        return CommandFailed(error, CORE_CD_SYSTEM_INFO);
    if (count == 0)
        return ReportError(CORE_CD_NO_DEVICES);
    // Drive numbers start at 1, which leaves 0 free to mean no drive in m_deviceOpen and OnNotify.
    for (uint32_t number = 1; number <= count; ++number)
    {
        char name[256] = {};
        if (const uint32_t error = Provider()->DeviceName(number, name, sizeof name))
            return CommandFailed(error, CORE_CD_SYSTEM_INFO);
        name[sizeof name - 1] = 0;
        // This handle stays local and never enters the device record, so each later exit has to
        // close it here. It must be closed before ReadMediaPresent, which opens the drive again
        // through OpenDevice.
        uint32_t id = 0;
        if (const uint32_t error = Provider()->Open(name, &id))
            return CommandFailed(error, CORE_CD_OPEN);
        char product[248] = {};
        const uint32_t productError = Provider()->Product(id, product, sizeof product);
        product[sizeof product - 1] = 0;
        if (productError)
        {
            Provider()->Close(id);
            return CommandFailed(productError, CORE_CD_SYSTEM_INFO);
        }
        uint32_t result = AddDevice(number, name, product);
        if (result != CORE_CD_OK)
        {
            Provider()->Close(id);
            return result;
        }
        if (const uint32_t error = Provider()->Close(id))
            return CommandFailed(error, CORE_CD_CLOSE);
        CCoreCDDevice* device = FindDevice(number);
        if ((result = ReadMediaPresent(device)) != CORE_CD_OK ||
            (result = ReadTracks(number)) != CORE_CD_OK)
            return result;
    }
    return CORE_CD_OK;
}

// Problems with a disc are printed but answered with CORE_CD_OK, so that one unreadable disc does
// not make Init fail. Only an error from the final close is returned.
uint32_t CCoreCD::ReadTracks(uint32_t number)
{
    CCoreCDDevice* device = FindDevice(number);
    if (!device)
    {
        ReportError(CORE_CD_INVALID_DEVICE);
        return CORE_CD_OK;
    }
    if (!device->m_mediaPresent)
        return CORE_CD_OK;
    CCoreCDTrackList* tracks = GetTrackList(number);
    if (!tracks)
    {
        ReportError(CORE_CD_NOT_INITIALISED);
        return CORE_CD_OK;
    }
    // Emptied before the drive is opened, so a failure from here on cannot leave the tracks of an
    // earlier disc in the list.
    tracks->RemoveAll();
    if (OpenDevice(device) != CORE_CD_OK)
        return CORE_CD_OK;
    uint32_t count = 0;
    if (const uint32_t error = Provider()->TrackCount(device->m_deviceId, &count))
    {
        CommandFailed(error, CORE_CD_READ_INFO);
        count = 0;
    }
    for (uint32_t t = 1; t <= count; ++t)
    {
        // The length arrives packed, with minutes in the low byte and seconds in the next; higher
        // bytes are dropped. 0x1E03 is 3 * 60 + 30 = 210 seconds.
        uint32_t length = 0;
        bool audio = false;
        uint32_t error = Provider()->TrackLength(device->m_deviceId, t, &length);
        if (!error)
            error = Provider()->TrackIsAudio(device->m_deviceId, t, &audio);
        if (error)
        {
            CommandFailed(error, CORE_CD_TRACK_INFO);
            // A partial list is not kept. Leaving by break rather than return lets the close below
            // still run.
            tracks->RemoveAll();
            break;
        }
        auto* track = static_cast<CCoreCDTrack*>(CoreAlloc(sizeof(CCoreCDTrack)));
        if (!track || !tracks->AddTail(reinterpret_cast<uintptr_t>(track), t))
        {
            CoreFree(track);
            ReportError(CORE_CD_OUT_OF_MEMORY);
            tracks->RemoveAll();
            break;
        }
        *track = CCoreCDTrack{t, (length & 0xFF) * 60 + ((length >> 8) & 0xFF), 0, audio ? 1u : 0u};
    }
    return CloseDevice(device);
}

uint32_t CCoreCD::PlayTrack(uint32_t number, uint32_t track)
{
    CCoreCDTrackList* tracks = GetTrackList(number);
    if (!m_initialised || !tracks)
        return ReportError(CORE_CD_NOT_INITIALISED);
    // Track 0 passes this test and is turned away further down, where the lookup finds no node
    // because tracks are tagged from 1.
    if (track > static_cast<uint32_t>(tracks->GetCount()))
        return ReportError(CORE_CD_INVALID_TRACK);
    // Only one drive is held for playing at a time, so the drive of the previous track is closed
    // first, even when it is the one wanted now.
    if (m_deviceOpen)
    {
        if (CCoreCDDevice* held = FindDevice(m_deviceOpen))
        {
            if (const uint32_t result = CloseDevice(held))
                return result;
        }
        m_deviceOpen = 0;
    }
    // Cannot be null here: the track list came from the same node as the device record.
    CCoreCDDevice* device = FindDevice(number);
    if (const uint32_t result = OpenDevice(device))
        return result;
    // Recorded before the remaining steps, so that after a failure in one of them the next
    // PlayTrack still closes this drive.
    m_deviceOpen = number;
    // Must precede Play, whose positions are given as track, minute, second and frame.
    if (const uint32_t error = Provider()->SetTimeFormatTmsf(device->m_deviceId))
        return CommandFailed(error, CORE_CD_SET_INFO);
    CCoreListNode* node = tracks->FindField(0, track, nullptr, nullptr);
    if (!node)
        return ReportError(CORE_CD_INVALID_TRACK);
    const CCoreCDTrack* record = TrackOf(node);
    if (!record->m_audio)
        return ReportError(CORE_CD_NOT_AUDIO);
    // Track 5 with a length of 210 seconds plays from 5, 0:00 to 5, 3:30, so playback ends with
    // the track instead of running into the next.
    const uint32_t from = PlatCdTmsf(track, 0, 0, 0);
    const uint32_t to =
        PlatCdTmsf(track, record->m_lengthSeconds / 60, record->m_lengthSeconds % 60, 0);
    // The device stays open for the notification.
    if (const uint32_t error = Provider()->Play(device->m_deviceId, from, to, m_notifyWindow))
        return CommandFailed(error, CORE_CD_PLAY);
    return CORE_CD_OK;
}

// Index -1 asks for the first entry not yet played, as OnNotify does after each track; another
// index starts a new round from that entry. The track list needs no test of its own, because
// AddDevice sets both lists on a node together.
uint32_t CCoreCD::PlayFromPlayList(uint32_t number, int32_t index)
{
    if (!m_initialised)
        return ReportError(CORE_CD_NOT_INITIALISED);
    CCoreCDPlayList* playList = GetPlayList(number);
    CCoreCDTrackList* tracks = GetTrackList(number);
    if (!playList)
        return ReportError(CORE_CD_INVALID_DEVICE);
    CCoreListNode* entry = nullptr;
    if (index == -1)
    {
        entry = playList->FindField(1, 0, nullptr, nullptr);
        if (!entry)
        {
            // Every entry has been played: the next request starts from the first again.
            tracks->ClearPlayed();
            playList->ClearPlayed();
            return ReportError(CORE_CD_NO_PLAYABLE_TRACK);
        }
    }
    else
    {
        tracks->ClearPlayed();
        playList->ClearPlayed();
        if (index < 0 || index >= playList->GetCount())
            return ReportError(CORE_CD_INVALID_PLAY_LIST_INDEX);
        entry = playList->GetAt(index);
    }
    const uint32_t result = PlayTrack(number, entry->m_tag);
    if (result != CORE_CD_OK)
    {
        m_playMode = CORE_CD_IDLE;
        playList->ClearPlayed();
        return result;
    }
    // Marked only once the track is playing. m_userWord1 of a play list entry is its played flag,
    // and m_tag its track number.
    entry->m_userWord1 = 1;
    m_playMode = CORE_CD_PLAY_LIST;
    return CORE_CD_OK;
}

uint32_t CCoreCD::PlayShuffled(uint32_t number, bool fromPlayList)
{
    if (!m_initialised)
        return ReportError(CORE_CD_NOT_INITIALISED);
    CCoreCDPlayList* playList = GetPlayList(number);
    CCoreCDTrackList* tracks = GetTrackList(number);
    if (!playList || !tracks)
        return ReportError(CORE_CD_INVALID_DEVICE);
    CCoreList* list = fromPlayList ? static_cast<CCoreList*>(playList) : tracks;
    // Track list nodes point to a record with audio and played flags, whereas play list entries
    // keep their flag in m_userWord1. The two lambdas hide that difference. Data tracks are
    // skipped only when shuffling the track list.
    const auto isCandidate = [fromPlayList](CCoreListNode* node)
    { return fromPlayList || TrackOf(node)->m_audio; };
    const auto isPlayed = [fromPlayList](CCoreListNode* node)
    { return fromPlayList ? node->m_userWord1 != 0 : TrackOf(node)->m_played != 0; };
    // This pass guards the draw below, which would never end without an unplayed candidate. It
    // also proves the list is not empty, so the modulo does not divide by zero.
    bool anyCandidate = false;
    bool anyUnplayed = false;
    for (CCoreListNode* node = list->GetHead(); node; node = node->m_next)
        if (isCandidate(node))
        {
            anyCandidate = true;
            anyUnplayed = anyUnplayed || !isPlayed(node);
        }
    if (!anyCandidate)
        return ReportError(CORE_CD_INVALID_TRACK);
    // Every candidate has had its turn: the shuffle is over.
    if (!anyUnplayed)
        return CORE_CD_OK;
    // Drawn by lot until an unplayed candidate comes up; one is known to exist.
    CCoreListNode* chosen = nullptr;
    while (!chosen)
    {
        CCoreListNode* drawn = list->GetAt(std::rand() % list->GetCount());
        if (drawn && isCandidate(drawn) && !isPlayed(drawn))
            chosen = drawn;
    }
    if (fromPlayList)
        chosen->m_userWord1 = 1;
    else
        TrackOf(chosen)->m_played = 1;
    // In both lists the tag is the track number. If the track cannot be played, the marks of the
    // whole round are cleared, not just this one.
    const uint32_t result = PlayTrack(number, chosen->m_tag);
    if (result != CORE_CD_OK)
    {
        m_playMode = CORE_CD_IDLE;
        if (fromPlayList)
            playList->ClearPlayed();
        else
            tracks->ClearPlayed();
        return result;
    }
    // Set only on success; OnNotify reads it to continue the same kind of shuffle.
    m_playMode = fromPlayList ? CORE_CD_SHUFFLE_PLAY_LIST : CORE_CD_SHUFFLE_TRACKS;
    return CORE_CD_OK;
}

uint32_t CCoreCD::SendCommand(uint32_t number, uint32_t command, uint32_t flags, uintptr_t)
{
    CCoreCDDevice* device = FindDevice(number);
    if (!device)
    {
        ReportError(CORE_CD_INVALID_DEVICE);
        return CORE_CD_OK;
    }
    if (!device->m_mediaPresent)
        return CORE_CD_OK;
    // The command needs an open drive, and the drive is closed again afterwards even if a play
    // call was holding it. PLAT_CD_WAIT makes the command finish before that close. A failed
    // command is only printed; the result is that of closing.
    if (OpenDevice(device) != CORE_CD_OK)
        return CORE_CD_OPEN;
    if (const uint32_t error =
            Provider()->Command(device->m_deviceId, command, flags | PLAT_CD_WAIT))
        CommandFailed(error, CORE_CD_PAUSE);
    return CloseDevice(device);
}

bool CCoreCD::OnNotify(CoreWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (window != m_notifyWindow || message != PLAT_MM_MCINOTIFY)
        return false;
    uint32_t number = 0;
    for (CCoreListNode* node = m_devices.GetHead(); node; node = node->m_next)
    {
        const auto* device = reinterpret_cast<const CCoreCDDevice*>(node->m_data);
        // The test for a non-zero id keeps closed drives from matching an lParam of 0. If no drive
        // matches, number stays 0 and the play calls below fail in their lookup.
        if (device->m_deviceId && device->m_deviceId == static_cast<uintptr_t>(lParam))
            number = device->m_number;
    }
    switch (wParam)
    {
    case PLAT_CD_NOTIFY_SUCCESSFUL:
        // The play functions reopen the drive through PlayTrack, which arranges the next
        // notification, so a list plays on one message at a time. In CORE_CD_IDLE nothing more is
        // started.
        if (m_playMode == CORE_CD_SHUFFLE_TRACKS)
            PlayShuffled(number, false);
        else if (m_playMode == CORE_CD_PLAY_LIST)
            PlayFromPlayList(number, -1);
        else if (m_playMode == CORE_CD_SHUFFLE_PLAY_LIST)
            PlayShuffled(number, true);
        break;
    case PLAT_CD_NOTIFY_ABORTED:
    case PLAT_CD_NOTIFY_FAILURE:
        m_playMode = CORE_CD_IDLE;
        break;
    default:
        break;
    }
    return true;
}

void CCoreCD::StopAndCloseDevices()
{
    for (CCoreListNode* node = m_devices.GetHead(); node; node = node->m_next)
    {
        auto* device = reinterpret_cast<CCoreCDDevice*>(node->m_data);
        // Opens even a closed drive in order to stop its disc, then closes it. A drive marked as
        // having no media is left untouched by SendCommand, so one that is still open is stopped
        // and closed below.
        SendCommand(device->m_number, PLAT_CD_COMMAND_STOP, PLAT_CD_WAIT, 0);
        if (device->m_deviceId)
        {
            Provider()->Command(device->m_deviceId, PLAT_CD_COMMAND_STOP, PLAT_CD_WAIT);
            CloseDevice(device);
        }
    }
    m_deviceOpen = 0;
}

void CCoreCD::CloseAll()
{
    // Has to come before RemoveAll, since stopping walks the device records.
    StopAndCloseDevices();
    m_devices.RemoveAll();
    m_initialised = 0;
}

void CCoreCD::Reset(CoreWindowHandle notifyWindow)
{
    CloseAll();
    m_notifyWindow = notifyWindow;
    m_playMode = CORE_CD_IDLE;
}

uint32_t InitCDAudio(CoreWindowHandle window)
{
    // Dropping the drives of an earlier call keeps a repeated initialisation from listing them
    // twice.
    g_CDAudio.Reset(window);
    if (const uint32_t result = g_CDAudio.Init())
        return result;
    // A disc that was playing when the program started stops.
    g_CDAudio.StopAndCloseDevices();
    // Comes last, so after a failed Init the play calls keep answering CORE_CD_NOT_INITIALISED
    // even if some drives were already listed.
    g_CDAudio.SetInitialised(true);
    return CORE_CD_OK;
}

// Returns true when the message was a CD notification for the registered window, whether or not
// another track was started.
bool CDAudioNotify(CoreWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return g_CDAudio.OnNotify(window, message, wParam, lParam);
}
