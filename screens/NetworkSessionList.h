#pragma once

#include "net/CoreNet.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The sessions a search found, as the join screens list them. The library frees its records
// at its next search, so each entry is a copy of what the list shows: the name (at most 63
// characters), the library's session index and the three version values. A search (on the join
// screen's worker) fills the list anew and publishes it when it ends; the screen reads only the
// list last published, so it never sees a search half done.
struct SFoundSession
{
    std::string m_name;
    int32_t m_index = -1;
    uint32_t m_versionKey = 0;
    bool m_compatible = false;
    uint32_t m_major = 0;
    uint32_t m_minor = 0;
    uint32_t m_zone = 0;

    // The row's text: the name, six blanks and the version ("V2.0-2.1" without one).
    std::string RowText() const;
};

class CNetworkSessionList
{
public:
    CNetworkSessionList(uint32_t major, uint32_t minor, uint32_t zone)
        : m_major(major), m_minor(minor), m_zone(zone)
    {
    }

    // A new search: the list it fills starts empty.
    void Clear();
    // Adds a reported session at the head: not one already listed (same name and version
    // key), not a closed or a full one.
    void Add(const CoreNetSessionSettings& session, int32_t index);
    void Publish();
    // The list of the last search that ended.
    std::vector<SFoundSession> Copy() const;

private:
    uint32_t m_major;
    uint32_t m_minor;
    uint32_t m_zone;
    mutable std::mutex m_lock;
    std::deque<SFoundSession> m_sessions;
    std::vector<SFoundSession> m_published;
};

// An empty list of sessions judged against the network engine's version (0.0.0 without one).
std::unique_ptr<CNetworkSessionList> MakeSessionList();

// The search record of this program's joinable sessions.
CoreNetSessionSettings JoinableSessionCriteria();

// The rows of a session list menu (lines 1 to lineCount): the row matching the selected
// text, when compatible, is selected; true when such a row is listed.
bool FillSessionRows(int16_t menu, int16_t lineCount, const std::vector<SFoundSession>& sessions,
                     const std::string& selectedText);

// A click on a list line: the row it shows is selected alone; its text goes to selectedText,
// its session index to *index. False when the line shows no row; *compatible tells whether
// the session can be joined.
bool SelectSessionRow(int16_t menu, int16_t line, std::string* selectedText, int32_t* index,
                      bool* compatible);
// A click on a list line chooses the row it shows: the join button shows for a compatible
// session only, and an incompatible one says so.
void ChooseSessionRow(int16_t menu, int16_t line, int16_t joinItem, std::string* selectedText);
// The session index of the selected row, -1 when none.
int32_t SelectedSessionIndex(int16_t menu);
