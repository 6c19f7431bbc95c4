#pragma once

#include <string>

// For the player, what became of a saved game the game refused to load: the file's name and
// why (damaged, or why it cannot be read), and that it is left as it is.
std::string DescribeRefusedSavedGame(const std::string& path);

// Why a game could not be written to path ("it is read-only"): the problem the file or its
// folder shows, else the system's text for error, the errno of the failed write.
std::string WhySaveFailed(const std::string& path, int error);

// The file's name, why it could not be written and, when a file is there, that it is left as
// it is.
std::string DescribeUnwrittenSavedGame(const std::string& path, int error);
