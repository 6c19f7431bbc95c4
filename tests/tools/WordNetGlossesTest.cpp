/*
 * Checks how raw WordNet glosses become short definitions and how a word, inflected or not, is
 * traced to its entry. A small set of database files is written into a temporary folder, and the
 * CWordNetGlosses built on that folder is then asked word by word. The synset texts below and the
 * expected table further down depend on each other, so a change to one needs the same change in
 * the other.
 */
#include "tools/mkwordinfo/WordNetGlosses.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
// The number and the blanks around each line are there to be stripped: Notice() must give back the
// bare sentences, and only once, although four data files open with this text.
const char* const kNotice = "  1 This database is given to you under this licence.  \n"
                            "  2 Keep this notice.  \n";

// A WordNet folder of a few synsets: data lines "offset lexfile pos count word lexid ... | gloss",
// index lines "lemma pos synsets pointers [symbols] senses tagged offsets".
void WriteWordNet(const CTemporaryFolder& folder)
{
    folder.Write("data.noun", std::string(kNotice) +
                                  "00000100 05 n 01 cat 0 000 | feline mammal; \"cats purr\"  \n"
                                  "00000200 05 n 01 goose 0 000 | a web-footed bird  \n"
                                  "00000300 05 n 01 run 0 000 | a score in baseball  \n");
    // Only this index opens with a licence line; the others start with an entry or are empty, so
    // the reader has to cope with both.
    folder.Write("index.noun", "  1 licence line\n"
                               "cat n 1 1 @ 1 0 00000100  \n"
                               "goose n 1 0 1 0 00000200  \n"
                               "run n 1 0 1 0 00000300  \n");
    folder.Write("noun.exc", "geese goose\n");
    folder.Write("data.verb", std::string(kNotice) +
                                  "00000400 38 v 01 run 0 000 | move fast on foot; \"run!\"  \n"
                                  "00000500 38 v 01 bake 0 000 | cook in an oven  \n");
    folder.Write("index.verb", "run v 1 0 1 0 00000400  \nbake v 1 0 1 0 00000500  \n");
    folder.Write("verb.exc", "ran run\n");
    folder.Write("data.adj", std::string(kNotice) + "00000600 00 a 01 big 0 000 | large  \n");
    folder.Write("index.adj", "big a 1 0 1 0 00000600  \n");
    folder.Write("adj.exc", "bigger big\n");
    // A part of speech without entries: the data file has nothing but its notice, and the index
    // and exception list are empty, yet loading must succeed.
    folder.Write("data.adv", std::string(kNotice));
    folder.Write("index.adv", "");
    folder.Write("adv.exc", "");
}

struct CEntry
{
    std::string head;
    std::string definition;
};

// A failed lookup is turned into the head "(none)" with an empty definition, so unknown words fit
// the same table as known ones.
CEntry Describe(const CWordNetGlosses& glosses, const char* word)
{
    CEntry entry;
    if (!glosses.Describe(word, &entry.head, &entry.definition))
        entry.head = "(none)";
    return entry;
}
} // namespace

TEST(WordNetGlosses, DefinitionsLoseExamplesAndFitTheGamesBuffers)
{
    EXPECT_EQ("Feline mammal", MakeDefinition("feline mammal; \"cats purr\"  "));
    EXPECT_EQ("A or b", MakeDefinition(" a\\or\r\nb"));
    // The two parts come to 100 + 2 + 100 = 202 characters. The expected result is the first part
    // whole, not a piece of the second.
    const std::string parts = std::string(100, 'a') + "; " + std::string(100, 'b');
    EXPECT_EQ("A" + std::string(99, 'a'), MakeDefinition(parts));
    // Eighty times "word " makes 400 characters with no semicolon to cut at, so the cut has to
    // fall between words and leave no trailing blank.
    std::string words;
    while (words.size() < 400)
        words += "word ";
    const std::string cut = MakeDefinition(words);
    EXPECT_LE(cut.size(), kMaxDefinitionLength);
    EXPECT_EQ("Word", cut.substr(0, 4));
    EXPECT_NE(' ', cut.back());
    EXPECT_EQ("", MakeDefinition("\"only an example\""));
}

TEST(WordNetGlosses, LemmasFirstThenBaseFormsInTheOrderOfTheParts)
{
    CTemporaryFolder folder;
    WriteWordNet(folder);
    const CWordNetGlosses glosses(folder.Path());
    struct Case
    {
        const char* word;
        const char* head;
        const char* definition;
    };
    // "geese", "ran" and "bigger" are found through the exception lists. "cats", "baked" and
    // "baking" stand in no list and need their endings taken off; "baking" must also get its e
    // back to reach "bake".
    const Case cases[] = {
        {"cat", "CAT (noun)", "Feline mammal"},
        {"cats", "CATS (noun, plural of CAT)", "Feline mammal"},
        {"geese", "GEESE (noun, plural of GOOSE)", "A web-footed bird"},
        // The noun comes before the verb.
        {"run", "RUN (noun)", "A score in baseball"},
        {"ran", "RAN (verb, form of RUN)", "Move fast on foot"},
        {"baked", "BAKED (verb, form of BAKE)", "Cook in an oven"},
        {"baking", "BAKING (verb, form of BAKE)", "Cook in an oven"},
        {"bigger", "BIGGER (adjective, form of BIG)", "Large"},
        {"dog", "(none)", ""},
    };
    for (const Case& test : cases)
    {
        const CEntry entry = Describe(glosses, test.word);
        EXPECT_EQ(test.head, entry.head) << test.word;
        EXPECT_EQ(test.definition, entry.definition) << test.word;
    }
    EXPECT_EQ("This database is given to you under this licence.\nKeep this notice.\n",
              glosses.Notice());
}

TEST(WordNetGlosses, AMissingFileIsAnError)
{
    CTemporaryFolder folder;
    EXPECT_THROW(CWordNetGlosses glosses(folder.Path()), std::runtime_error);
    WriteWordNet(folder);
    // Offset 99999999 matches no line of data.noun. The other files are complete by now, so the
    // second throw comes from this dangling index entry and not from a missing file.
    folder.Write("index.noun", "cat n 1 1 @ 1 0 99999999  \n");
    EXPECT_THROW(CWordNetGlosses glosses(folder.Path()), std::runtime_error);
}
