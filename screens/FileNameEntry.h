#pragma once

#include <cstdint>

// The key filter of the entries that name files: refuses NUL and the characters a file name
// on the desktop cannot hold ('\', '/', ':', '?', '"', '<', '>', '|') and '^'.
uint32_t IsFileNameChar(uint8_t character);
