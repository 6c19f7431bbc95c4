#pragma once

#include <string>
#include <string_view>

// Text from a data file as it may go to a terminal: control bytes (and DEL) are shown as \xNN
// escapes, so a damaged or hostile file cannot move the cursor, clear the screen or retitle it.
std::string LexaPrintable(std::string_view text);
