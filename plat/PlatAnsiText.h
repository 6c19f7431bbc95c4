#pragma once

#include <string>

// The program's texts are single bytes of the Windows-1252 code page; the window system speaks
// UTF-8. Characters that 1252 lacks are dropped on the way in.
std::string PlatAnsiToUtf8(const char* text);
std::string PlatUtf8ToAnsi(const char* text);
