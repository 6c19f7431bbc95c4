#pragma once

#include <cstdint>

// Bounded appends into a caller's text buffer: the write position and the room left advance in
// place, one per character, and stop when the room reaches 0. No terminator is written; the page
// functions write it and report a page that filled the buffer as not fitting.
void AppendText(char** position, uint32_t* remaining, const char* text);
// The decimal form of n, with a minus sign when negative.
void AppendNumber(char** position, uint32_t* remaining, int32_t n);
// Ends a page: the terminator and the next page, or -1 (no terminator) when the text filled the
// buffer.
int32_t FinishPage(char* position, uint32_t remaining, int32_t next);
