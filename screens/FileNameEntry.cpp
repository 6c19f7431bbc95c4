/*
 * Tests one byte against a fixed list; bytes above 127 pass.
 */
#include "screens/FileNameEntry.h"

#include <cstring>

uint32_t IsFileNameChar(uint8_t character)
{
    return character != 0 && std::strchr("\\/:?\"<>|^", character) == nullptr;
}
