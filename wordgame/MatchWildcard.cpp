#include "wordgame/MatchWildcard.h"

bool MatchWildcard(const char* pattern, const char* word)
{
    if (*pattern == 0)
        return *word == 0;
    for (; *pattern != 0; ++pattern, ++word)
    {
        // A "*" included: the word must not be used up where the pattern goes on.
        if (*word == 0)
            return false;
        if (*pattern == '*')
        {
            while (pattern[1] == '*')
                ++pattern;
            for (;; ++word)
            {
                if (MatchWildcard(pattern + 1, word))
                    return true;
                if (*word == 0)
                    return false;
            }
        }
        if (*pattern != '?' && *pattern != *word)
            return false;
    }
    return *word == 0;
}
