/*
 * Chooses the program's data folder from environment variables, falling back to the account
 * database. The lookup runs anew on each call, so PlatSetUserHome needs only to change the
 * variable that is consulted first.
 */
#include "plat/PlatUserHome.h"

#include "plat/PlatFile.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
std::string NonEmptyEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next source is tried.
    return value && *value ? value : "";
}

std::string AccountHome()
{
    std::string home = NonEmptyEnvironment("HOME");
    if (home.empty())
    {
        if (const passwd* account = getpwuid(getuid()))
            home = account->pw_dir;
    }
    return home;
}
} // namespace

std::string PlatUserHome()
{
    std::string home = NonEmptyEnvironment("LEXAVANT_HOME");
    if (home.empty())
    {
        std::string data = NonEmptyEnvironment("XDG_DATA_HOME");
        home = data.empty() ? PlatJoinPath(AccountHome(), ".local/share/lexavant")
                            : PlatJoinPath(data, "lexavant");
    }
    PlatCreateFolders(home);
    return home;
}

void PlatSetUserHome(const std::string& folder)
{
    setenv("LEXAVANT_HOME", folder.c_str(), 1);
}
