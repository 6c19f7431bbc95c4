#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder below the system's temporary folder, removed with everything in it.
class CTemporaryFolder
{
public:
    CTemporaryFolder();
    ~CTemporaryFolder();
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;
    // The names of the files in the folder that start with the prefix, sorted.
    std::vector<std::string> Names(const std::string& prefix) const;

private:
    std::string m_path;
};
