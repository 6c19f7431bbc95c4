#pragma once

#include <cstdio>
#include <string>

// Prints the table of a resource file's entries, one line each with its type and, for a
// graphic, its size, place and format. False when the file or any graphic in it cannot be read
// (the rest of the table is still printed, and the unreadable entries say so).
bool PrintGraInfo(const std::string& graFile, std::FILE* out);
