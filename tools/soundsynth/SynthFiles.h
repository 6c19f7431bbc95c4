#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Writes a build output beside its target and renames it into place, making its folder first,
// so an interrupted build never leaves half a file. Throws std::runtime_error on failure.
void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes the outputs of one run, each stored once: a file whose bytes equal those of one written
// before becomes a hard link of it, so the names the program asks for all stay while the bytes
// count once. Safe because every write renames a new file into place: a later build never
// writes through a link into its other names. Any thread may write.
class CSharedOutputFiles
{
public:
    void Write(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    std::mutex m_mutex;
    // The bytes of every file written, with the first path that holds them.
    std::map<std::vector<uint8_t>, std::string> m_written;
};
