/*
 * Converts between registry keys in memory and a line-based text form. The reader walks the text
 * line by line: a bracketed line selects a key, and the quoted name and typed value lines after it
 * go into that key, while lines that fit neither are reported by number and skipped. The writer
 * uses a readable form for plain strings and 32-bit numbers and hex bytes for the rest. Lookups go
 * by lower-case paths and names, with the original spelling stored beside them for writing.
 */
#include "plat/PlatRegistryText.h"

#include <cstdio>

namespace
{
// Escapes quotes, backslashes and bytes outside printable ASCII, so a line feed becomes \x0a and
// cannot break the line.
std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
    // Unsigned, so that bytes from 0x80 up compare and print as 128 to 255 instead of negative
    // numbers.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            quoted += static_cast<char>(c);
        }
        else if (c < 0x20 || c >= 0x7F)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        }
        else
            quoted += static_cast<char>(c);
    }
    return quoted + "\"";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at the front of text; returns the characters consumed, 0 on error.
size_t Unquote(std::string_view text, std::string& out)
{
    if (text.empty() || text[0] != '"')
        return 0;
    out.clear();
    for (size_t at = 1; at < text.size(); ++at)
    {
        char c = text[at];
        // The count includes both quotes: "ab" gives 4. The shortest valid string gives 2, so 0 is
        // free to mean an error.
        if (c == '"')
            return at + 1;
        if (c != '\\')
        {
            out += c;
            continue;
        }
        if (++at >= text.size())
            return 0;
        // Any character but x stands for itself after a backslash, which covers the escaped quote
        // and backslash.
        if (text[at] != 'x')
        {
            out += text[at];
            continue;
        }
        // Both hex digits must lie within the text: \x41 gives 4 * 16 + 1 = 65.
        if (at + 2 >= text.size())
            return 0;
        int high = HexDigit(text[at + 1]), low = HexDigit(text[at + 2]);
        if (high < 0 || low < 0)
            return 0;
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return 0;
}

// Reads two-digit bytes parted by commas. Empty text is valid and gives no bytes.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& out)
{
    out.clear();
    while (!text.empty())
    {
        if (text.size() < 2)
            return false;
        int high = HexDigit(text[0]), low = HexDigit(text[1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
        text.remove_prefix(2);
        if (!text.empty())
        {
            if (text[0] != ',')
                return false;
            text.remove_prefix(1);
        }
    }
    return true;
}

// True for a string with exactly one zero byte, at its end. The "sz:" form leaves that zero out
// and ParseValue puts it back; strings with inner zeros or no final one must use hex to keep their
// bytes.
bool IsPlainString(const CPlatRegistryValue& value)
{
    if (value.type != PLAT_REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    for (size_t at = 0; at + 1 < value.data.size(); ++at)
    {
        if (value.data[at] == 0)
            return false;
    }
    return true;
}

std::string FormatValue(const CPlatRegistryValue& value)
{
    if (IsPlainString(value))
        return "sz:" + Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                              value.data.size() - 1));
    if (value.type == PLAT_REG_DWORD && value.data.size() == 4)
    {
        // The lowest byte comes first: 01 02 00 00 is written as dword:00000201. The last byte is
        // cast before the shift to stay clear of the sign bit of int.
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<uint32_t>(value.data[3]) << 24;
        char text[20];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    // Everything else keeps its type as a decimal number: type 3 with bytes 01 ff becomes
    // hex(3):01,ff.
    std::string text = "hex(" + std::to_string(value.type) + "):";
    for (size_t at = 0; at < value.data.size(); ++at)
    {
        char byte[4];
        std::snprintf(byte, sizeof byte, at ? ",%02x" : "%02x", value.data[at]);
        text += byte;
    }
    return text;
}

bool ParseValue(std::string_view text, CPlatRegistryValue& value)
{
    if (text.starts_with("sz:"))
    {
        std::string content;
        if (Unquote(text.substr(3), content) != text.size() - 3)
            return false;
        value.type = PLAT_REG_SZ;
        value.data.assign(content.begin(), content.end());
        value.data.push_back(0);
        return true;
    }
    if (text.starts_with("dword:"))
    {
        std::string_view digits = text.substr(6);
        // Exactly eight digits fill 32 bits, so the sum below cannot overflow.
        if (digits.size() != 8)
            return false;
        uint32_t number = 0;
        for (char c : digits)
        {
            int digit = HexDigit(c);
            if (digit < 0)
                return false;
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        value.type = PLAT_REG_DWORD;
        value.data = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                      static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
        return true;
    }
    if (text.starts_with("hex("))
    {
        size_t close = text.find("):");
        // A bracket closing at index 4 means there is no type number.
        if (close == std::string_view::npos || close == 4)
            return false;
        uint32_t type = 0;
        for (char c : text.substr(4, close - 4))
        {
            // The limit is tested before each multiplication, so the type reaches at most
            // 1000000009 and fits in 32 bits.
            if (c < '0' || c > '9' || type > 100000000)
                return false;
            type = type * 10 + static_cast<uint32_t>(c - '0');
        }
        value.type = type;
        return ParseHexBytes(text.substr(close + 2), value.data);
    }
    return false;
}
} // namespace

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string PlatRegistryLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Strips backslashes at the two ends only; "\A\B\" becomes "A\B".
std::string PlatRegistryTrimKeyPath(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return std::string(key);
}

// Adds to keys without clearing them, so a value read later replaces one of the same name. The
// returned line numbers count from 1.
std::vector<int32_t> PlatParseRegistryText(std::string_view text, CPlatRegistryKeys& keys)
{
    std::vector<int32_t> damaged;
    CPlatRegistryKey* current = nullptr;
    int32_t lineNumber = 0;
    while (!text.empty())
    {
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // The last line may lack a line feed; npos then means the rest of the text is used up.
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Comment lines are not stored, so they are gone once the text is formatted again.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            std::string path = PlatRegistryTrimKeyPath(line.substr(1, line.size() - 2));
            // A key listed twice gathers the values of both places and takes the later spelling.
            CPlatRegistryKey& key = keys[PlatRegistryLower(path)];
            key.name = path;
            current = &key;
            continue;
        }
        std::string name;
        const size_t used = Unquote(line, name);
        CPlatRegistryValue value;
        // A value needs a key line before it; without one it counts as damaged, however well
        // formed.
        if (current && used && used < line.size() && line[used] == '=' &&
            ParseValue(line.substr(used + 1), value))
        {
            current->values[PlatRegistryLower(name)] = {name, std::move(value)};
            continue;
        }
        // The current key stays selected, so good values after a damaged line still reach it.
        damaged.push_back(lineNumber);
    }
    return damaged;
}

std::string PlatFormatRegistryText(const CPlatRegistryKeys& keys)
{
    std::string text = "; Lexavant settings. Keys and value names ignore case.\n";
    for (const auto& [lowerPath, key] : keys)
    {
        // Written even for a key without values, so that empty keys survive a save.
        text += "\n[" + key.name + "]\n";
        for (const auto& [lowerName, entry] : key.values)
            text += Quote(entry.first) + "=" + FormatValue(entry.second) + "\n";
    }
    return text;
}
