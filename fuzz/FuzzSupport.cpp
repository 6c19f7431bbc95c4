/*
 * Gives the fuzz targets a private folder, input files inside it, a way to cut one input into
 * several, and a check that aborts. The folder is a function-level static created during start-up,
 * so the home variable is set before a target runs; its destructor removes the tree at normal
 * exit. Writing and clearing both go through that one folder, which outlives the single inputs.
 * Failures to set up or write abort, while failures to clean up are ignored.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace
{
class CScratchFolder
{
public:
    CScratchFolder()
    {
        // TMPDIR counts only when it is set and not empty; otherwise the folder is made below
        // /tmp.
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary && *temporary ? temporary : "/tmp") + "/lexavant-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in place, which is why the pattern is a writable string and
        // becomes the path afterwards.
        if (!mkdtemp(pattern.data()))
        {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        m_path = pattern;
        // Settings, vocabularies and locks go to the scratch folder, never to a real home.
        setenv("LEXAVANT_HOME", (m_path + "/home").c_str(), 1);
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
} // namespace

const std::string& FuzzScratchFolder()
{
    static CScratchFolder folder;
    return folder.Path();
}

namespace
{
// Made before the target runs: whatever it reads or writes below the home stays in the scratch
// folder, whether or not the target asks for the folder itself.
[[maybe_unused]] const std::string& g_scratchFolder = FuzzScratchFolder();
} // namespace

std::string FuzzWriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(FuzzScratchFolder()) / name;
    // A name may carry folders of its own, as in "home/file", and the stream would not create
    // them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here brings a failed write to light before the path is handed to a reader.
    if (!out.flush())
    {
        std::perror("fuzz: cannot write the input");
        std::abort();
    }
    return path.string();
}

// Empties the folder but keeps it, so the path stays good for the next input.
void FuzzClearScratch()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzScratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

std::vector<std::string> FuzzSplitInput(const uint8_t* data, size_t size, size_t count)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view separator(FUZZ_PART_SEPARATOR);
    std::vector<std::string> parts;
    size_t at = 0;
    // With count 3, "A", separator, "B" gives "A" and "B" here and below, and the resize adds an
    // empty third part. With count 2, a second separator stays inside the last part.
    while (parts.size() + 1 < count && at <= input.size())
    {
        const size_t end = input.find(separator, at);
        if (end == std::string_view::npos)
            break;
        parts.emplace_back(input.substr(at, end - at));
        at = end + separator.size();
    }
    parts.emplace_back(at <= input.size() ? input.substr(at) : std::string_view());
    parts.resize(count);
    return parts;
}

void FuzzCheck(bool promise, const char* message)
{
    if (promise)
        return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", message);
    std::abort();
}
