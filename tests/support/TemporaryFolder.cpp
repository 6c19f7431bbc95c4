/*
 * Makes a uniquely named folder on construction, lets tests write, read and list files below it by
 * relative name, and removes it on destruction. The other methods work from the path the
 * constructor stores.
 */
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

CTemporaryFolder::CTemporaryFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lexavant-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer itself, so the path is known only after this
    // call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

CTemporaryFolder::~CTemporaryFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void CTemporaryFolder::Write(const std::string& name, const std::string& contents) const
{
    std::filesystem::path path = File(name);
    // An ofstream makes no folders, so those in the name come first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string CTemporaryFolder::Read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::vector<std::string> CTemporaryFolder::Names(const std::string& prefix) const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
