#include "plat/PlatRegistryStore.h"

#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <cstdio>
#include <sstream>

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string TrimKeyPath(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return std::string(key);
}

std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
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
        if (c == '"')
            return at + 1;
        if (c != '\\')
        {
            out += c;
            continue;
        }
        if (++at >= text.size())
            return 0;
        if (text[at] != 'x')
        {
            out += text[at];
            continue;
        }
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

bool IsPlainString(const CPlatRegistryStore::Value& value)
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

std::string FormatValue(const CPlatRegistryStore::Value& value)
{
    if (IsPlainString(value))
        return "sz:" + Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                              value.data.size() - 1));
    if (value.type == PLAT_REG_DWORD && value.data.size() == 4)
    {
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<uint32_t>(value.data[3]) << 24;
        char text[20];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    std::string text = "hex(" + std::to_string(value.type) + "):";
    for (size_t at = 0; at < value.data.size(); ++at)
    {
        char byte[4];
        std::snprintf(byte, sizeof byte, at ? ",%02x" : "%02x", value.data[at]);
        text += byte;
    }
    return text;
}

bool ParseValue(std::string_view text, CPlatRegistryStore::Value& value)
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
        if (close == std::string_view::npos || close == 4)
            return false;
        uint32_t type = 0;
        for (char c : text.substr(4, close - 4))
        {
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

CPlatRegistryStore::CPlatRegistryStore(std::string filePath) : m_filePath(std::move(filePath)) {}

CPlatRegistryStore& CPlatRegistryStore::Machine()
{
    static CPlatRegistryStore store(PlatJoinPath(PlatUserHome(), "registry.reg"));
    return store;
}

void CPlatRegistryStore::LoadLocked()
{
    if (m_loaded)
        return;
    m_loaded = true;
    std::vector<uint8_t> contents;
    if (!PlatReadWholeFile(m_filePath, contents))
        return;
    std::istringstream lines(std::string(contents.begin(), contents.end()));
    std::string line;
    Key* current = nullptr;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            std::string path = TrimKeyPath(std::string_view(line).substr(1, line.size() - 2));
            Key& key = m_keys[Lower(path)];
            key.name = path;
            current = &key;
            continue;
        }
        std::string name;
        size_t used = Unquote(line, name);
        Value value;
        if (current && used && used < line.size() && line[used] == '=' &&
            ParseValue(std::string_view(line).substr(used + 1), value))
        {
            current->values[Lower(name)] = {name, std::move(value)};
            continue;
        }
        std::fprintf(stderr, "registry: %s line %d is damaged and was skipped\n",
                     m_filePath.c_str(), lineNumber);
        m_keepDamagedCopy = true;
    }
}

bool CPlatRegistryStore::SaveLocked()
{
    if (m_keepDamagedCopy)
    {
        // Keep what could not be read beside the store rather than overwrite it.
        std::vector<uint8_t> original;
        if (PlatReadWholeFile(m_filePath, original))
            PlatWriteFileAtomically(m_filePath + ".damaged", original.data(), original.size());
        m_keepDamagedCopy = false;
    }
    std::string text = "; Lexavant settings. Keys and value names ignore case.\n";
    for (const auto& [lowerPath, key] : m_keys)
    {
        text += "\n[" + key.name + "]\n";
        for (const auto& [lowerName, entry] : key.values)
            text += Quote(entry.first) + "=" + FormatValue(entry.second) + "\n";
    }
    size_t slash = m_filePath.rfind('/');
    if (slash != std::string::npos)
        PlatCreateFolders(m_filePath.substr(0, slash));
    return PlatWriteFileAtomically(m_filePath, text.data(), text.size());
}

CPlatRegistryStore::Key* CPlatRegistryStore::FindKeyLocked(std::string_view key)
{
    auto found = m_keys.find(Lower(TrimKeyPath(key)));
    return found == m_keys.end() ? nullptr : &found->second;
}

bool CPlatRegistryStore::KeyExists(std::string_view key)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    return FindKeyLocked(key) != nullptr;
}

bool CPlatRegistryStore::CreateKey(std::string_view key)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    std::string path = TrimKeyPath(key);
    if (path.empty())
        return false;
    bool added = false;
    // Creating a key creates every missing key above it, as the system registry does.
    for (size_t slash = path.find('\\');; slash = path.find('\\', slash + 1))
    {
        std::string prefix = path.substr(0, slash);
        Key& entry = m_keys[Lower(prefix)];
        if (entry.name.empty())
        {
            entry.name = prefix;
            added = true;
        }
        if (slash == std::string::npos)
            break;
    }
    return !added || SaveLocked();
}

bool CPlatRegistryStore::QueryValue(std::string_view key, std::string_view name, Value* value)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    Key* entry = FindKeyLocked(key);
    if (!entry)
        return false;
    auto found = entry->values.find(Lower(name));
    if (found == entry->values.end())
        return false;
    if (value)
        *value = found->second.second;
    return true;
}

bool CPlatRegistryStore::SetValue(std::string_view key, std::string_view name, uint32_t type,
                                  const void* data, size_t size)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    Key* entry = FindKeyLocked(key);
    if (!entry)
        return false;
    Value value;
    value.type = type;
    const auto* bytes = static_cast<const uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    auto& slot = entry->values[Lower(name)];
    if (slot.first.empty())
        slot.first = std::string(name);
    slot.second = std::move(value);
    return SaveLocked();
}

bool CPlatRegistryStore::DeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    Key* entry = FindKeyLocked(key);
    if (!entry || entry->values.erase(Lower(name)) == 0)
        return false;
    return SaveLocked();
}
