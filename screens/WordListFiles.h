#pragma once

#include <string>
#include <vector>

// The file side of the word lists: the characters a file name may hold, the name made safe, and
// the export of a list to the "Wordlist" folder of the user home.

// Replaces each \ / : ? " < > | by _ in place; true when nothing was replaced.
bool SanitizeFileName(char* name);
// The key filter of typed file names: false for the zero byte and " / : < > ? \ ^ |.
bool IsValidFileNameChar(char c);
// The key filter of a word pattern: a letter, ? or *.
bool IsWordPatternChar(char c);

// Where a list exported under the typed name goes: the name made safe, ".txt" added when it has
// no dot, in the folder given. Empty when the name is empty, only dots, or too long for a path.
std::string WordListPath(const std::string& folder, const char* typedName);

// Writes the words, upper case, one a line ended by CR LF; false when the folder could not be
// made or the file not written and closed completely.
bool WriteWordList(const std::string& path, const std::vector<std::string>& words);

// What a word without an information entry shows for its definition.
constexpr const char* kNoDefinitionText = "(No definition available) ";
// The definition shown for a word: its entry's, or kNoDefinitionText for a word without an
// entry.
std::string WordDefinition(const char* word);
// The definition shown for an information entry: its text after the head line, cut at that
// line's end, with "." and 17 blanks after it, in at most 255 characters. An entry without a
// line break is shown whole.
std::string DefinitionFromEntry(const std::string& entry);
