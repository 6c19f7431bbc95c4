#pragma once

// A trainee's typed answers for gamedemo train --answers script FILE: one answer a line, in
// the order the exercise asks for them; "#" starts a comment, blank lines are skipped.
//   WORD                      the anagram mode: the word, laid on the lesson row
//   WORD ROW COLUMN across|down  the other modes: the word with its first letter on that
//                                square (0 to 14); letters already on the board are included
// An upper-case letter is played with a blank (at most two).

#include <cstdint>
#include <string>
#include <vector>

struct CTypedAnswer
{
    std::string m_word;
    int32_t m_row = -1;
    int32_t m_column = -1;
    bool m_across = true;
};

// False, with the error naming the file and line, when the file cannot be read or a line is
// not an answer.
bool ReadTypedAnswers(const std::string& path, std::vector<CTypedAnswer>* answers,
                      std::string* error);
