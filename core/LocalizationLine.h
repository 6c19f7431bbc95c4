#pragma once

#include <cstdint>

enum ELocalizationLine : int32_t
{
    LOCALIZATION_LINE_SKIPPED, // empty, a comment, or not an entry that is stored
    LOCALIZATION_LINE_ENTRY,
    LOCALIZATION_LINE_CORRUPT, // a backslash as the last character of the file
};

constexpr uint32_t LOCALIZATION_MAX_ID = 65535;

// Reads one line of a language file, given without its line end: an id field (the decimal
// number at its start; 0 when it does not start with a digit) ended by a blank, then a text
// between two double quotes with the escapes \" \n \r \t; a backslash before any other
// character stays and that character is dropped, and a quote right after such a backslash is
// taken literally. A "/" before the id field has ended makes the line a comment. Only a line
// with both quotes, a text that is not empty and an id up to 65535 is an entry; text then
// holds the text (it must have room for length + 1 bytes). Nothing outside the line is read.
ELocalizationLine ParseLocalizationLine(const char* line, uint32_t length, bool endsFile,
                                        char* text, uint32_t* id);
