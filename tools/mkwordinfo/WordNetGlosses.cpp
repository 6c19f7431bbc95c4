/*
 * Loads WordNet's files for four parts of speech and answers lookups with a headline and a short
 * definition. For each part, Load maps synset offsets to cleaned glosses, then lemmas to the gloss
 * of their first synset, then irregular forms to their bases. Describe looks for the word itself
 * first and falls back on FindBase, which tries the irregular forms and then the endings. After
 * construction the maps are only read.
 */
#include "tools/mkwordinfo/WordNetGlosses.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace
{
std::ifstream OpenFile(const std::string& path)
{
    std::ifstream stream(path);
    if (!stream)
        throw std::runtime_error("cannot read " + path);
    return stream;
}

// The licence lines: two blanks, a line number, a blank and the text with trailing blanks.
bool IsNoticeLine(const std::string& line, std::string* text)
{
    // Synset lines start with their offset, so two leading blanks and a digit are enough to tell
    // the licence apart.
    if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || !std::isdigit(line[2]))
        return false;
    size_t start = line.find(' ', 2);
    // A line that ends after its number has no second blank; the text then comes out empty and
    // stands for an empty line of the licence.
    start = start == std::string::npos ? line.size() : start + 1;
    size_t end = line.find_last_not_of(' ');
    *text = end == std::string::npos || end < start ? "" : line.substr(start, end + 1 - start);
    return true;
}

std::string Upper(std::string text)
{
    for (char& character : text)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return text;
}
} // namespace

// Reduces a gloss to one line of printable ASCII. Other characters become blanks, and runs of
// blanks shrink to one. For example, the gloss: a fruit; "eat a fruit" loses its quoted part and
// the separator left behind, and comes out as: A fruit
std::string MakeDefinition(const std::string& gloss)
{
    std::string text;
    for (char character : gloss)
    {
        const unsigned char code = static_cast<unsigned char>(character);
        // The text ends at a line break or a backslash; neither may appear inside it.
        const char kept = code >= 0x20 && code < 0x7F && character != '\\' ? character : ' ';
        if (kept != ' ' || (!text.empty() && text.back() != ' '))
            text += kept;
    }
    // Usage examples follow the definition in quotes, so the text is cut at the first quote. A
    // gloss that starts with one ends up empty, and Load then leaves out the lemma.
    const size_t example = text.find('"');
    if (example != std::string::npos)
        text.erase(example);
    auto trim = [&text]()
    {
        // If nothing but separators is left, the search fails and the whole text is erased.
        const size_t end = text.find_last_not_of(" ;:,");
        text.erase(end == std::string::npos ? 0 : end + 1);
    };
    trim();
    if (text.size() > kMaxDefinitionLength)
    {
        // Prefers to stop after a whole clause, unless that would leave less than a third of the
        // permitted length; then the last blank is used, and a text without blanks is cut hard.
        // The search starts at the limit, so the result is not longer than it.
        size_t cut = text.rfind("; ", kMaxDefinitionLength);
        if (cut == std::string::npos || cut < kMaxDefinitionLength / 3)
            cut = text.rfind(' ', kMaxDefinitionLength);
        text.erase(cut == std::string::npos ? kMaxDefinitionLength : cut);
        trim();
    }
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The order of the parts is the order of preference in Describe, and it must match the file names
// listed at the end.
CWordNetGlosses::CWordNetGlosses(const std::string& folder)
{
    // WordNet's own rules for taking an ending off to find a base form.
    m_parts.push_back({"noun",
                       "plural of",
                       {},
                       {},
                       {{"s", ""},
                        {"ses", "s"},
                        {"xes", "x"},
                        {"zes", "z"},
                        {"ches", "ch"},
                        {"shes", "sh"},
                        {"men", "man"},
                        {"ies", "y"}}});
    // Rules are tried from the top, and a result counts only if it is a known lemma. "making"
    // becomes "make" by the first "ing" rule; "going" gives "goe" there and reaches "go" by the
    // next.
    m_parts.push_back({"verb",
                       "form of",
                       {},
                       {},
                       {{"s", ""},
                        {"ies", "y"},
                        {"es", "e"},
                        {"es", ""},
                        {"ed", "e"},
                        {"ed", ""},
                        {"ing", "e"},
                        {"ing", ""}}});
    m_parts.push_back(
        {"adjective", "form of", {}, {}, {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}}});
    // Adverbs have no endings to take off, so their base forms come from the exception file alone.
    m_parts.push_back({"adverb", "form of", {}, {}, {}});
    const char* files[] = {"noun", "verb", "adj", "adv"};
    for (size_t i = 0; i < m_parts.size(); ++i)
        Load(folder, files[i], &m_parts[i]);
}

void CWordNetGlosses::Load(const std::string& folder, const std::string& file, CPartOfSpeech* part)
{
    const std::string dataPath = folder + "/data." + file;
    std::ifstream data = OpenFile(dataPath);
    std::unordered_map<std::string, std::string> glossAt;
    // Decided before the loop, because the notice stops being empty after its first line. The
    // licence is thus taken whole from one data file and skipped in the later ones.
    const bool takeNotice = m_notice.empty();
    for (std::string line; std::getline(data, line);)
    {
        std::string noticeText;
        if (IsNoticeLine(line, &noticeText))
        {
            if (takeNotice)
                m_notice += noticeText + "\n";
            continue;
        }
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos)
            throw std::runtime_error("malformed synset in " + dataPath);
        glossAt[line.substr(0, line.find(' '))] = MakeDefinition(line.substr(bar + 3));
    }

    const std::string indexPath = folder + "/index." + file;
    std::ifstream index = OpenFile(indexPath);
    for (std::string line; std::getline(index, line);)
    {
        // The licence lines of the index start with a blank.
        if (line.empty() || line[0] == ' ')
            continue;
        // lemma pos synsets pointers [pointer symbols] senses tagged-senses offsets...
        std::istringstream fields(line);
        std::string lemma, pos, offset;
        uint32_t synsets = 0, pointers = 0, senses = 0, tagged = 0;
        fields >> lemma >> pos >> synsets >> pointers;
        // Skips the pointer symbols, whose number varies from line to line. In "x n 1 2 @ ~ 1 0
        // 00000012" the count 2 skips "@" and "~", and the last read below leaves the first
        // synset's offset in the variable.
        for (uint32_t i = 0; i < pointers; ++i)
            fields >> offset;
        fields >> senses >> tagged >> offset;
        const auto gloss = glossAt.find(offset);
        // One test covers a line that ended early or held a bad number and an offset that the data
        // file lacks.
        if (!fields || gloss == glossAt.end())
            throw std::runtime_error("malformed lemma line in " + indexPath);
        if (!gloss->second.empty())
            part->m_glosses.emplace(lemma, gloss->second);
    }

    std::ifstream exceptions = OpenFile(folder + "/" + file + ".exc");
    for (std::string line; std::getline(exceptions, line);)
    {
        std::istringstream fields(line);
        std::string form;
        fields >> form;
        // A form may have several bases; they keep the file's order, and FindBase takes the first
        // that has a gloss.
        for (std::string base; fields >> base;)
            part->m_exceptions[form].push_back(base);
    }
}

// Writes the base only on success. An irregular form with no usable base still goes on to the
// endings.
bool CWordNetGlosses::FindBase(const CPartOfSpeech& part, const std::string& word,
                               std::string* base) const
{
    const auto irregular = part.m_exceptions.find(word);
    if (irregular != part.m_exceptions.end())
    {
        for (const std::string& candidate : irregular->second)
        {
            if (candidate != word && part.m_glosses.count(candidate))
            {
                *base = candidate;
                return true;
            }
        }
    }
    for (const auto& [ending, replacement] : part.m_endings)
    {
        // Something must remain before the ending: "men" itself is not turned into "man" by the
        // "men" rule, while "firemen" becomes "fireman".
        if (word.size() <= ending.size() ||
            word.compare(word.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        const std::string candidate = word.substr(0, word.size() - ending.size()) + replacement;
        if (part.m_glosses.count(candidate))
        {
            *base = candidate;
            return true;
        }
    }
    return false;
}

// Returns false with both outputs untouched when nothing matches.
bool CWordNetGlosses::Describe(const std::string& word, std::string* headLine,
                               std::string* definition) const
{
    for (const CPartOfSpeech& part : m_parts)
    {
        const auto gloss = part.m_glosses.find(word);
        if (gloss != part.m_glosses.end())
        {
            *headLine = Upper(word) + " (" + part.m_name + ")";
            *definition = gloss->second;
            return true;
        }
    }
    // A second loop rather than a fallback inside the first, so that a word which is itself an
    // adverb is not described as the plural of some noun.
    for (const CPartOfSpeech& part : m_parts)
    {
        std::string base;
        // A base returned here is known to have a gloss in this part, so the lookup with at()
        // below does not throw.
        if (FindBase(part, word, &base))
        {
            *headLine =
                Upper(word) + " (" + part.m_name + ", " + part.m_formText + " " + Upper(base) + ")";
            *definition = part.m_glosses.at(base);
            return true;
        }
    }
    return false;
}
