#pragma once

#include <cstdint>
#include <cstdio>

// The text readers of the menu files, shared by the game's other data files: a reader of
// meaningful lines (comments cut, blanks collapsed) and a reader of separated tokens.

// Reads the next line whose end is "\n", "\r\n" or the end of the file, its line end removed,
// into at most size - 1 characters of buf. A longer line is cut there, and the rest of it is
// consumed (and logged), so it never reads as a line of its own. Null at the end of the file.
char* ReadRawLine(char* buf, int32_t size, std::FILE* file);

// Reads the next line that holds something once its leading blanks are skipped, a '#' or ';'
// comment is cut off, every run of blanks is kept as its first blank and one trailing blank is
// removed. Null at the end of the file (or when size is below 2), buf then unchanged.
char* ReadConfigLine(char* buf, int32_t size, std::FILE* file);

// Reads the next token, separated by blanks, line ends and ','. A '#' where a token would
// begin skips the rest of its line; a '#' inside a token only ends it. A byte 0xFF ends the
// input like the end of the file. At most size - 1 characters are stored; a longer run goes
// on as the next token. 1 when a token was read, 0 at the end or when size is below 2.
int32_t ReadToken(char* buf, int32_t size, std::FILE* file);
