/*
 * Turns a text file of typed answers into CTypedAnswer records. ReadTypedAnswers drops comments
 * and blank lines and hands the rest to ParseAnswer, whose returned text, with the path and line
 * number put before it, becomes the error. Reading stops at the first bad line, and the answers
 * accepted before it stay in the caller's vector.
 */
#include "tools/gamedemo/GameDemoAnswers.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace
{
constexpr size_t kLongestWord = 15;
constexpr int32_t kBoardEdge = 14;

bool ReadSquare(const std::string& text, int32_t* value)
{
    // The end check refuses trailing characters: "7x" fails, although 7 is already stored in value
    // by then.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return fault == std::errc() && end == text.data() + text.size() && *value >= 0 &&
           *value <= kBoardEdge;
}

// Empty when the line is an answer, else why not.
std::string ParseAnswer(const std::string& line, CTypedAnswer* answer)
{
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string field; words >> field;)
        fields.push_back(field);
    if (fields.size() != 1 && fields.size() != 4)
        return "an answer is WORD, or WORD ROW COLUMN across|down";
    answer->m_word = fields[0];
    if (answer->m_word.size() > kLongestWord)
        return "a word has at most 15 letters";
    int32_t blanks = 0;
    for (char letter : answer->m_word)
    {
        // isalpha needs the unsigned cast because a negative char is undefined there; the 127
        // limit keeps out letters that a locale may add.
        if (!std::isalpha(static_cast<unsigned char>(letter)) ||
            static_cast<unsigned char>(letter) > 127)
            return "a word has only the letters a to z (A to Z for a blank)";
        blanks += std::isupper(static_cast<unsigned char>(letter)) ? 1 : 0;
    }
    if (blanks > 2)
        return "a word has at most two blanks";
    // A lone word leaves row and column at -1 and the direction across.
    if (fields.size() == 1)
        return "";
    if (!ReadSquare(fields[1], &answer->m_row) || !ReadSquare(fields[2], &answer->m_column))
        return "ROW and COLUMN are 0 to 14";
    if (fields[3] != "across" && fields[3] != "down")
        return "the direction is across or down";
    answer->m_across = fields[3] == "across";
    return "";
}
} // namespace

bool ReadTypedAnswers(const std::string& path, std::vector<CTypedAnswer>* answers,
                      std::string* error)
{
    std::ifstream file(path);
    if (!file)
    {
        *error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number)
    {
        // Without a "#", find gives npos and substr keeps the whole line. Skipped lines still
        // count in number, so errors name the line as an editor shows it.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        CTypedAnswer answer;
        const std::string fault = ParseAnswer(line, &answer);
        if (!fault.empty())
        {
            *error = path + ":" + std::to_string(number) + ": " + fault;
            return false;
        }
        answers->push_back(answer);
    }
    return true;
}
