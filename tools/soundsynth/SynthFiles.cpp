/*
 * Puts files in place by writing a temporary neighbour and renaming it, and lets files of equal
 * content share storage through hard links.
 */
#include "tools/soundsynth/SynthFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    // A failure to make the folder is not reported here; it surfaces when the temporary file
    // cannot be written.
    std::error_code error;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, target, error);
    if (error)
        throw std::runtime_error("cannot write " + path + ": " + error.message());
}

void CSharedOutputFiles::Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Held while writing, so that no link is made to a file not yet in place.
    const std::lock_guard lock(m_mutex);
    // The full bytes are the key, so equality is exact, at the cost of keeping a copy of each
    // distinct content in memory.
    const auto [at, added] = m_written.try_emplace(bytes, path);
    if (added)
    {
        WriteOutputFile(path, bytes);
        return;
    }
    const std::string temporary = path + ".tmp";
    std::error_code error;
    // A leftover temporary must go first, because create_hard_link fails if the name already
    // exists.
    std::filesystem::remove(temporary, error);
    std::filesystem::create_hard_link(at->second, temporary, error);
    // Renaming replaces an existing file at the path, which creating the link there directly could
    // not do.
    if (!error)
        std::filesystem::rename(temporary, path, error);
    if (error)
        throw std::runtime_error("cannot link " + path + " to " + at->second + ": " +
                                 error.message());
}
