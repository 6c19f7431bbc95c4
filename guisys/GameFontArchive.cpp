/*
 * Loads a ".vkf" font archive into a list of CGameFont objects. ReadArchiveFile reads the file
 * into memory, parses the header, compares the version and has CheckFontArchiveTables test the
 * tables; only then does CreateFonts replace the old list and InitFonts fill the new one.
 * InitFonts follows raw offsets with no bounds tests of its own, so the table check has to come
 * before it. Sheets and glyph records have no offset per font: they lie end to end in font order,
 * and the code finds each by stepping past those before it.
 */
#include "guisys/GameFontArchive.h"

#include "guisys/GameFont.h"

#include "core/CoreDebug.h"
#include "core/CoreFile.h"
#include "core/CoreFormat.h"

#include "plat/PlatMessageBox.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

uint16_t ReadUint16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t ReadUint32(const uint8_t* bytes)
{
    // Each byte is widened before its shift; otherwise a top byte of 0x80 or more would be shifted
    // into the sign bit of an int. Reading byte by byte also allows unaligned fields, such as the
    // header's offsets, which start at byte 14.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// For example, the name "a" gives "Fonts\a.vkf" with a null folder and "x\a.vkf" with the folder
// "x" or "x\".
std::string ArchivePath(const char* name, const char* folder)
{
    std::string path;
    if (folder)
    {
        path = folder;
        // The empty test must stay first, since back() on an empty string is undefined.
        if (path.empty() || (path.back() != '\\' && path.back() != '/'))
            path += '\\';
    }
    else
    {
        path = "Fonts\\";
    }
    path += name;
    // The extension is looked for anywhere in the name and by exact case: "a.vkf.bak" stays as it
    // is, while "A.VKF" becomes "A.VKF.vkf".
    if (!std::strstr(name, ".vkf"))
        path += ".vkf";
    return path;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& contents)
{
    CCoreFile file;
    if (!file.Open(path.c_str(), CORE_FILE_READ))
        return false;
    const uint32_t size = file.Seek(0, 2);
    if (size == CORE_FILE_INVALID_POSITION || file.Seek(0, 0) != 0)
        return false;
    contents.resize(size);
    // An empty file counts as read; the header parse then refuses it for its length.
    return size == 0 || file.Read(contents.data(), 1, size) == size;
}

const uint8_t* SheetSize(const SGameFontArchiveHeader& header, const uint8_t* file, uint32_t i)
{
    return file + header.m_offsets[GAME_FONT_SHEET_SIZES] + size_t(i) * GAME_FONT_SHEET_SIZE_BYTES;
}

uint64_t SheetBytes(const SGameFontArchiveHeader& header, const uint8_t* file, uint32_t i)
{
    const uint8_t* size = SheetSize(header, file, i);
    return GameFontSheetBytes(ReadUint32(size), ReadUint32(size + 4), ReadUint32(size + 8));
}

// Whether every glyph record of every font has sane metrics for its font's sheet.
bool AreMetricsSane(const SGameFontArchiveHeader& header, const uint8_t* file)
{
    // The cursor runs on from font to font without a reset, because table F holds the records back
    // to back.
    const uint8_t* record = file + header.m_offsets[GAME_FONT_GLYPHS];
    for (uint32_t i = 0; i < header.m_fontCount; ++i)
    {
        const uint8_t* size = SheetSize(header, file, i);
        const uint64_t rowBytes = uint64_t(ReadUint32(size)) * ReadUint32(size + 8);
        const uint64_t height = ReadUint32(size + 4);
        for (uint32_t g = 0; g < header.m_glyphsPerFont; ++g, record += GAME_FONT_GLYPH_BYTES)
            if (!AreGameFontMetricsSane(ReadGameFontGlyph(record), rowBytes, height))
                return false;
    }
    return true;
}

} // namespace

bool ParseFontArchiveHeader(const uint8_t* bytes, size_t size, SGameFontArchiveHeader* out)
{
    if (!bytes || !out || size < GAME_FONT_HEADER_BYTES)
        return false;
    // The eight bytes may lack a terminating zero, so the field must not be used as a C string
    // directly.
    std::memcpy(out->m_version, bytes, sizeof out->m_version);
    out->m_fontCount = ReadUint16(bytes + 8);
    out->m_glyphsPerFont = ReadUint16(bytes + 10);
    out->m_firstChar = bytes[12];
    out->m_lastChar = bytes[13];
    for (uint32_t t = 0; t < GAME_FONT_TABLE_COUNT; ++t)
        out->m_offsets[t] = ReadUint32(bytes + 14 + 4 * t);
    return true;
}

bool CheckFontArchiveTables(const SGameFontArchiveHeader& header, const uint8_t* file, size_t size,
                            const char** fault)
{
    const uint64_t n = header.m_fontCount;
    // The sheets' entry is 0 because their size depends on table D, which must first be known to
    // lie inside the file. n is 64-bit, so the largest glyph table, 65535 x 65535 x 48 bytes,
    // cannot wrap.
    const uint64_t tableBytes[GAME_FONT_TABLE_COUNT] = {
        2 * n, 2 * n,
        2 * n, GAME_FONT_SHEET_SIZE_BYTES * n,
        0,     n * header.m_glyphsPerFont * GAME_FONT_GLYPH_BYTES};
    for (uint32_t t = 0; t < GAME_FONT_TABLE_COUNT; ++t)
    {
        if (uint64_t(header.m_offsets[t]) + tableBytes[t] > size)
        {
            *fault = "a table lies past the end of the file";
            return false;
        }
    }
    const uint64_t sheetsStart = header.m_offsets[GAME_FONT_SHEETS];
    const uint64_t sheetsEnd = header.m_offsets[GAME_FONT_GLYPHS];
    if (sheetsEnd < sheetsStart)
    {
        *fault = "the glyph records begin before the sheets";
        return false;
    }
    // Each sheet must fit what is left of table E, so the sum never wraps.
    const uint64_t table = sheetsEnd - sheetsStart;
    uint64_t sheets = 0;
    for (uint32_t i = 0; i < n && sheets <= table; ++i)
    {
        const uint64_t bytes = SheetBytes(header, file, i);
        // With a table of 100 bytes and sheets of 60 and 50, the second exceeds the 40 left, so
        // the sum becomes UINT64_MAX, the loop ends and the comparison below fails.
        sheets = bytes > table - sheets ? UINT64_MAX : sheets + bytes;
    }
    if (sheets != table)
    {
        *fault = "the sheets do not fill their table";
        return false;
    }
    // This reads tables D and F through plain pointers, so it has to follow the bounds checks
    // above.
    if (!AreMetricsSane(header, file))
    {
        *fault = "a glyph's metrics are out of range";
        return false;
    }
    return true;
}

CGameFontArchive::CGameFontArchive() : m_fonts(false) {}

CGameFontArchive::~CGameFontArchive()
{
    DeleteFonts();
}

void CGameFontArchive::DeleteFonts()
{
    for (CCoreListNode* node = m_fonts.GetHead(); node; node = node->m_next)
        delete reinterpret_cast<CGameFont*>(node->m_data);
    m_fonts.RemoveAll();
    m_fontCount = 0;
}

bool CGameFontArchive::ReadArchiveFile(const char* name, const char* folder)
{
    if (!name)
        return false;
    const std::string path = ArchivePath(name, folder);
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file))
    {
        char message[300];
        CoreFormat(message, sizeof message, "%s could not be opened!", path.c_str());
        CoreDebugPrint2(message, "CGameFontArchive::ReadArchiveFile");
        return false;
    }
    SGameFontArchiveHeader header;
    // Stands when the parse fails; CheckFontArchiveTables overwrites it with its own reason.
    const char* fault = "the header is cut short";
    if (ParseFontArchiveHeader(file.data(), file.size(), &header))
    {
        // The extra zero byte terminates a version that fills all eight bytes.
        char version[sizeof header.m_version + 1] = {};
        std::memcpy(version, header.m_version, sizeof header.m_version);
        if (std::strcmp(version, GAME_FONT_VERSION) != 0)
        {
            char message[400];
            CoreFormat(message, sizeof message,
                       "Incompatible Font version!\nCurrent Verion:%s Font Loaded:%s - Version: %s",
                       GAME_FONT_VERSION, name, version);
            PlatMessageBox(message, "VKFont Error", PLAT_MB_OK);
            return false;
        }
        if (CheckFontArchiveTables(header, file.data(), file.size(), &fault))
        {
            if (CreateFonts(header.m_fontCount) && InitFonts(header, file.data()))
                return true;
            // Drops a partly built list, so the archive never keeps fonts that were created but
            // not filled.
            DeleteFonts();
            fault = "out of memory";
        }
    }
    char message[400];
    CoreFormat(message, sizeof message, "%s is damaged: %s; no fonts read", path.c_str(), fault);
    CoreDebugPrint2(message, "CGameFontArchive::ReadArchiveFile");
    return false;
}

// Searches from the head on each call; a font that is not in the list gives null, just like the
// last one.
CGameFont* CGameFontArchive::GetNextFont(CGameFont* font)
{
    CCoreListNode* node = m_fonts.GetHead();
    if (font)
    {
        while (node && reinterpret_cast<CGameFont*>(node->m_data) != font)
            node = node->m_next;
        node = node ? node->m_next : nullptr;
    }
    return node ? reinterpret_cast<CGameFont*>(node->m_data) : nullptr;
}

bool CGameFontArchive::CreateFonts(uint32_t n)
{
    DeleteFonts();
    for (uint32_t i = 0; i < n; ++i)
    {
        CGameFont* font = new CGameFont;
        if (!font || !m_fonts.AddTail(reinterpret_cast<uintptr_t>(font), 0))
        {
            // The list did not take this font, so it is freed here; those already added stay for
            // the caller to delete.
            delete font;
            return false;
        }
        ++m_fontCount;
    }
    return true;
}

bool CGameFontArchive::InitFonts(const SGameFontArchiveHeader& header, const uint8_t* file)
{
    const uint8_t* sheet = file + header.m_offsets[GAME_FONT_SHEETS];
    const uint8_t* records = file + header.m_offsets[GAME_FONT_GLYPHS];
    // Counts in step with the list, so the font at position i gets row i of each table.
    uint32_t i = 0;
    for (CGameFont* font = GetNextFont(nullptr); font; font = GetNextFont(font), ++i)
    {
        // Finds the current font's row in a table of fixed-size rows: for i = 2, the sheet size
        // lies 24 bytes into table D.
        const auto table = [&](EGameFontTable t, uint32_t bytes)
        { return file + header.m_offsets[t] + size_t(i) * bytes; };
        font->SetInfo(
            header.m_firstChar, header.m_lastChar, ReadUint16(table(GAME_FONT_SECOND_VALUES, 2)),
            ReadUint16(table(GAME_FONT_LINE_HEIGHTS, 2)), ReadUint16(table(GAME_FONT_DESCENTS, 2)));
        const uint8_t* size = table(GAME_FONT_SHEET_SIZES, GAME_FONT_SHEET_SIZE_BYTES);
        const uint32_t width = ReadUint32(size);
        const uint32_t height = ReadUint32(size + 4);
        const uint32_t bytesPerPixel = ReadUint32(size + 8);
        if (!font->SetGlyphs(records, header.m_glyphsPerFont) ||
            !font->SetBitmap(width, height, bytesPerPixel, sheet))
            return false;
        records += size_t(header.m_glyphsPerFont) * GAME_FONT_GLYPH_BYTES;
        // Sheets differ in size, so the step comes from this font's own row, before i moves on.
        sheet += SheetBytes(header, file, i);
    }
    return true;
}
