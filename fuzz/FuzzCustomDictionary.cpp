// A custom dictionary ".txt", read as a game's extra word list.

#include "fuzz/FuzzSupport.h"
#include "game/CustomDictionary.h"

#include <string>
#include <vector>

// Loads the input as a word list and holds the outcome to IsPlainDictionaryText, so both a wrongly
// refused and a wrongly accepted file stop the run. The words are then checked one by one; a
// refused list must have none, so the loop is skipped for it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("Input.txt", data, size);
    CCustomWordList words;
    const bool loaded = words.Load(path);
    FuzzCheck(loaded == IsPlainDictionaryText(std::vector<uint8_t>(data, data + size)),
              "a plain-text dictionary does not load, or another kind of file does");
    FuzzCheck(loaded || words.GetWordCount() == 0, "a refused dictionary leaves words behind");
    for (size_t i = 0; i < words.GetWordCount(); ++i)
    {
        const std::string word = words.GetWord(i);
        FuzzCheck(!word.empty() && word.size() <= 15, "a word is empty or longer than 15 letters");
        for (const char c : word)
            FuzzCheck(c >= 'a' && c <= 'z', "a word holds something other than a-z");
    }
    // Entries are 16 bytes apart, 15 letters and a terminator, so with 3 words the byte at 48 must
    // be zero.
    if (const char* entries = words.GetEntries())
        FuzzCheck(entries[16 * words.GetWordCount()] == 0, "the entries do not end empty");
    FuzzClearScratch();
    return 0;
}
