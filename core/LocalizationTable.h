#pragma once

#include "core/CoreList.h"

#include <cstdint>

// The texts of the language file "Data\<Language>.dta" (registry value "Language" of the
// application's key, "USEng" by default), looked up by id and, for lists of texts (entries
// with the same id in a row), by a running number. Each node holds a CoreAlloc copy of its
// text (in the ANSI code page) as data and its id as tag.
class CLocalizationTable : public CCoreList
{
public:
    CLocalizationTable();
    ~CLocalizationTable() override;

    // True once read (at once when already read). A missing file is reported in a box on
    // every attempt; a corrupt line ends the reading, keeping the texts before it.
    bool Load();
    // The n-th text with the id (n < 1: the first), loading first when needed; the empty
    // text whenever something is missing.
    const char* GetString(uint32_t id, int32_t n);
    void FreeNode(CCoreListNode* node) override;

    bool IsLoaded() const { return m_loaded != 0; }
    uint32_t GetLineNumber() const { return m_lineNumber; }

private:
    bool ReadLine(const char* line, uint32_t length, bool endsFile);

    uint32_t m_loaded = 0;
    uint32_t m_lineNumber = 0;
};

// The process's table.
extern CLocalizationTable g_LocalizationTable;

bool LoadLocalization();
const char* GetLocalizedString(uint32_t id, int32_t n);
// Copies at most max bytes, terminator included: shorter texts are padded with zeros,
// longer ones cut. Returns 1.
int32_t CopyLocalizedString(uint32_t id, char* dest, int32_t max, int32_t n);
// The text of GetLocalizedString as an integer, for the caller that keeps it so.
intptr_t GetLocalizedText(uint32_t id, int32_t n);
