/*
 * Builds the sentences that tell the player why a saved game was not loaded or not written. Both
 * descriptions start with the quoted file name, and the reason comes from looking at the file at
 * the time of the call.
 */
#include "game/SavedGameProblems.h"

#include "plat/PlatFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* kLeftAsItIs = " It is left as it is.";

std::string QuotedFileName(const std::string& path)
{
    // Only '/' separates folders: "saves/one.sav" gives "one.sav", and a path without a slash is
    // used whole.
    const size_t slash = path.rfind('/');
    return "\"" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "\"";
}
} // namespace

std::string DescribeRefusedSavedGame(const std::string& path)
{
    // The load reads the file whole before it checks it: one that reads is one that is damaged.
    std::vector<uint8_t> contents;
    const std::string what = PlatReadWholeFile(path, contents)
                                 ? "is damaged"
                                 : "cannot be read: " + PlatDescribeFileProblem(path);
    return QuotedFileName(path) + " " + what + "." + kLeftAsItIs;
}

std::string WhySaveFailed(const std::string& path, int error)
{
    // Reading errno here instead of taking error would be unreliable, since this check may change
    // it.
    const std::string problem = PlatDescribeWriteProblem(path);
    return problem.empty() ? std::string(std::strerror(error)) : problem;
}

std::string DescribeUnwrittenSavedGame(const std::string& path, int error)
{
    return QuotedFileName(path) + " cannot be written: " + WhySaveFailed(path, error) + "." +
           (PlatFileExists(path) ? kLeftAsItIs : "");
}
