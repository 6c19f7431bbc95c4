#include "tools/soundsynth/SynthFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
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
