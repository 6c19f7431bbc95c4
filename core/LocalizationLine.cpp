/*
 * Scans one line from left to right without allocating: leading blanks, the id field, anything up
 * to the opening quote, then the text with its escapes decoded into the caller's buffer. The
 * verdict falls at the end, so a skipped line may already have overwritten text, whereas id is
 * written only for an entry.
 */
#include "core/LocalizationLine.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

ELocalizationLine ParseLocalizationLine(const char* line, uint32_t length, bool endsFile,
                                        char* text, uint32_t* id)
{
    uint32_t at = 0;
    while (at < length && IsBlank(line[at]))
        ++at;
    if (at == length)
        return LOCALIZATION_LINE_SKIPPED;

    // The id field. Its number saturates, so that any number of digits is refused cleanly.
    uint32_t value = 0;
    bool inNumber = true;
    for (; at < length && !IsBlank(line[at]); ++at)
    {
        const char c = line[at];
        if (c == '/')
            return LOCALIZATION_LINE_SKIPPED;
        // Digits after the first other character no longer count: "12ab34" gives 12. Growth stops
        // once the value exceeds 65535, so the largest step is 65535 * 10 + 9 = 655359, well
        // within 32 bits.
        if (inNumber && c >= '0' && c <= '9')
            value =
                value > LOCALIZATION_MAX_ID ? value : value * 10 + static_cast<uint32_t>(c - '0');
        else
            inNumber = false;
    }
    const bool idEndedByBlank = at < length;

    while (at < length && line[at] != '"')
        ++at;
    if (at == length)
        return LOCALIZATION_LINE_SKIPPED;
    ++at;

    uint32_t stored = 0;
    bool afterKeptBackslash = false;
    bool closed = false;
    while (at < length)
    {
        const char c = line[at];
        if (c == '\\')
        {
            if (at + 1 == length)
            {
                // Nothing follows on this line: the escape cannot take the line end.
                return endsFile ? LOCALIZATION_LINE_CORRUPT : LOCALIZATION_LINE_SKIPPED;
            }
            const char next = line[at + 1];
            at += 2;
            afterKeptBackslash = false;
            switch (next)
            {
            case '"':
                text[stored++] = '"';
                break;
            case 'n':
                text[stored++] = '\n';
                break;
            case 'r':
                text[stored++] = '\r';
                break;
            case 't':
                text[stored++] = '\t';
                break;
            default:
                text[stored++] = '\\';
                // Makes a directly following quote literal: a\q"b" is stored as a\"b, with the q
                // dropped and the last quote closing.
                afterKeptBackslash = true;
                break;
            }
            continue;
        }
        ++at;
        if (c == '"' && !afterKeptBackslash)
        {
            closed = true;
            break;
        }
        text[stored++] = c;
        afterKeptBackslash = false;
    }
    // Each stored byte used up at least one input byte, so the terminator fits in length + 1.
    text[stored] = 0;
    if (!idEndedByBlank || !closed || stored == 0 || text[0] == 0 || value > LOCALIZATION_MAX_ID)
        return LOCALIZATION_LINE_SKIPPED;
    *id = value;
    return LOCALIZATION_LINE_ENTRY;
}
