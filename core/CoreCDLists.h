#pragma once

#include "core/CoreList.h"

#include <cstdint>

struct CCoreCDDevice
{
    uint32_t m_number;
    uint32_t m_mediaPresent;
    char m_name[256];
    char m_product[248];
    // The open device's id; 0 while it is closed.
    uint32_t m_deviceId;
};

struct CCoreCDTrack
{
    uint32_t m_number;
    uint32_t m_lengthSeconds;
    uint32_t m_played;
    uint32_t m_audio;
};

// The first word of a play-list entry is its track number.
struct CCoreCDPlayListEntry
{
    uint32_t m_track;
};

// One node per track: data the track record, tag the track number.
class CCoreCDTrackList : public CCoreList
{
public:
    CCoreCDTrackList() : CCoreList(false) {}
    ~CCoreCDTrackList() override;
    void FreeNode(CCoreListNode* node) override;
    void ClearPlayed();
};

// One node per entry: data the entry, tag its track number, user word 1 whether it was played.
class CCoreCDPlayList : public CCoreList
{
public:
    CCoreCDPlayList() : CCoreList(false) {}
    ~CCoreCDPlayList() override;
    void FreeNode(CCoreListNode* node) override;
    void ClearPlayed();
    // Appends an entry for the track; false when out of memory.
    bool AddTrack(uint32_t track);
};

// One node per device: data the device record, tag the device number (from 1), user word 1 its
// track list, user word 2 its play list.
class CCoreCDDeviceList : public CCoreList
{
public:
    CCoreCDDeviceList() : CCoreList(false) {}
    ~CCoreCDDeviceList() override;
    void FreeNode(CCoreListNode* node) override;
};
