// Linked into every test program: a run without LEXAVANT_HOME (a developer running one test by
// hand) gets a fresh home below the temporary folder, removed at exit, so no test ever reads or
// writes the home of the game the developer plays. Programs the tests start inherit it.

#include "plat/PlatConsole.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class CTestHome
{
public:
    CTestHome()
    {
        const char* given = std::getenv("LEXAVANT_HOME");
        if (given && *given)
            return;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lexavant-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        m_owner = PlatProcessId();
        setenv("LEXAVANT_HOME", m_path.c_str(), 1);
    }
    ~CTestHome()
    {
        // A forked child that exits leaves the folder to the process that made it.
        if (m_path.empty() || PlatProcessId() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTestHome(const CTestHome&) = delete;
    CTestHome& operator=(const CTestHome&) = delete;

private:
    std::string m_path;
    int32_t m_owner = 0;
};

// Before any other static object of the program can ask for the home.
__attribute__((init_priority(101))) CTestHome g_testHome;
} // namespace
