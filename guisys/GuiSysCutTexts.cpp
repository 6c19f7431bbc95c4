/*
 * Keeps one record for the whole process, with a running count and a list of distinct texts.
 */
#include "guisys/GuiSysCutTexts.h"

#include <algorithm>

namespace
{
constexpr size_t kKeptTexts = 64;

struct SCutTexts
{
    int count = 0;
    std::vector<std::string> texts;
};

SCutTexts& Record()
{
    static SCutTexts record;
    return record;
}
} // namespace

void GuiSysNoteCutText(const char* text)
{
    SCutTexts& record = Record();
    // Counted before the tests below: one text noted 100 times adds 100 here but is listed once.
    ++record.count;
    const std::string whole = text ? text : "";
    if (record.texts.size() < kKeptTexts &&
        std::find(record.texts.begin(), record.texts.end(), whole) == record.texts.end())
        record.texts.push_back(whole);
}

int GuiSysCutTextCount()
{
    return Record().count;
}

const std::vector<std::string>& GuiSysCutTexts()
{
    return Record().texts;
}

void GuiSysForgetCutTexts()
{
    Record() = SCutTexts();
}
