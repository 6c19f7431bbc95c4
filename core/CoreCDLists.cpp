/*
 * Gives the three CD lists ownership of what their nodes point to: a FreeNode override frees the
 * node's data, then hands the node itself to the base list. A device node also owns its track list
 * and play list, so freeing it destroys both. Played marks sit in the record for tracks, but in
 * the node for play lists.
 */
#include "core/CoreCDLists.h"

CCoreCDTrackList::~CCoreCDTrackList()
{
    // Called here because virtual calls no longer reach this class's FreeNode once this destructor
    // has ended.
    RemoveAll();
}

void CCoreCDTrackList::FreeNode(CCoreListNode* node)
{
    CoreFree(reinterpret_cast<CCoreCDTrack*>(node->m_data));
    CCoreList::FreeNode(node);
}

void CCoreCDTrackList::ClearPlayed()
{
    for (CCoreListNode* node = GetHead(); node; node = node->m_next)
        reinterpret_cast<CCoreCDTrack*>(node->m_data)->m_played = 0;
}

CCoreCDPlayList::~CCoreCDPlayList()
{
    RemoveAll();
}

void CCoreCDPlayList::FreeNode(CCoreListNode* node)
{
    CoreFree(reinterpret_cast<CCoreCDPlayListEntry*>(node->m_data));
    CCoreList::FreeNode(node);
}

void CCoreCDPlayList::ClearPlayed()
{
    for (CCoreListNode* node = GetHead(); node; node = node->m_next)
        node->m_userWord1 = 0;
}

bool CCoreCDPlayList::AddTrack(uint32_t track)
{
    auto* entry = static_cast<CCoreCDPlayListEntry*>(CoreAlloc(sizeof(CCoreCDPlayListEntry)));
    if (!entry)
        return false;
    entry->m_track = track;
    if (AddTail(reinterpret_cast<uintptr_t>(entry), track))
        return true;
    // No node took the entry, so nothing else would free it.
    CoreFree(entry);
    return false;
}

CCoreCDDeviceList::~CCoreCDDeviceList()
{
    RemoveAll();
}

void CCoreCDDeviceList::FreeNode(CCoreListNode* node)
{
    CoreFree(reinterpret_cast<CCoreCDDevice*>(node->m_data));
    delete reinterpret_cast<CCoreCDTrackList*>(node->m_userWord1);
    delete reinterpret_cast<CCoreCDPlayList*>(node->m_userWord2);
    CCoreList::FreeNode(node);
}
