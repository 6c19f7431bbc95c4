/*
 * Appends graphics to one picture file and holds the number of entries to the capacity promised at
 * creation.
 */
#include "tools/boardart/ArtFile.h"

#include <stdexcept>

CArtFile::CArtFile(const std::string& path, int32_t capacity) : m_path(path), m_capacity(capacity)
{
    if (!m_file.Create(path.c_str(), capacity))
        throw std::runtime_error("cannot write " + path);
}

void CArtFile::Add(CCoreGraphic& graphic)
{
    if (m_added == m_capacity || !m_shared.Save(graphic))
        throw std::runtime_error(m_path + ": cannot write entry " + std::to_string(m_added));
    ++m_added;
}

void CArtFile::Close()
{
    // The file is closed before the count is checked, so it is closed even when this throws.
    m_file.Close();
    if (m_added != m_capacity)
        throw std::runtime_error(m_path + ": " + std::to_string(m_added) + " entries, not " +
                                 std::to_string(m_capacity));
}
