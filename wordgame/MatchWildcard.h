#pragma once

// Matches a word against a pattern in which "?" stands for any one letter and "*" for any run of
// letters, which must hold at least one letter when the "*" is reached at the end of the word:
// "ab*" does not match "ab", and "*" does not match the empty word.
bool MatchWildcard(const char* pattern, const char* word);
