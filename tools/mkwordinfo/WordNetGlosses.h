#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The longest definition an entry carries: the game shows entries in buffers of 255 bytes, with
// the head line and two line breaks before and after the definition.
constexpr size_t kMaxDefinitionLength = 160;

// The glosses of a WordNet 3.0 database folder ("index.noun", "data.noun", "noun.exc" and the
// same for verb, adj and adv), looked up by word.
class CWordNetGlosses
{
public:
    // Throws std::runtime_error when a file is missing or malformed.
    explicit CWordNetGlosses(const std::string& folder);

    // The entry of a lowercase word: its head line ("CAT (noun)", or "CATS (noun, plural of CAT)"
    // for a form of another word) and its definition, from the first sense of the first part of
    // speech, in the order noun, verb, adjective, adverb, that has the word itself, else the
    // first that has a base form of it. False when WordNet knows neither.
    bool Describe(const std::string& word, std::string* headLine, std::string* definition) const;

    // The licence that heads every database file, as plain lines.
    const std::string& Notice() const { return m_notice; }

private:
    struct CPartOfSpeech
    {
        std::string m_name;
        std::string m_formText;
        // Lemma -> the gloss of its first sense, already cut to an entry's definition.
        std::map<std::string, std::string> m_glosses;
        // Irregular form -> its base forms.
        std::map<std::string, std::vector<std::string>> m_exceptions;
        std::vector<std::pair<std::string, std::string>> m_endings;
    };

    void Load(const std::string& folder, const std::string& file, CPartOfSpeech* part);
    bool FindBase(const CPartOfSpeech& part, const std::string& word, std::string* base) const;

    std::vector<CPartOfSpeech> m_parts;
    std::string m_notice;
};

// A WordNet gloss made into a definition: without its quoted examples, cut at a "; " or a blank to
// at most kMaxDefinitionLength characters, printable ASCII only, the first letter capitalised.
std::string MakeDefinition(const std::string& gloss);
