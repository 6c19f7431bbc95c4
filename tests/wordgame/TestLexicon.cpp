/*
 * Turns a word list into word graph files in a temporary folder and makes that folder the
 * installation path. The constructor saves the earlier path, writes the graphs, empties the
 * lexicon table and only then switches; the destructor empties the table again before it switches
 * back. The path and the table are shared by the whole program, so objects whose lifetimes overlap
 * must end in the reverse order of their creation. Otherwise one could bring back the folder of an
 * object already gone.
 */
#include "tests/wordgame/TestLexicon.h"

#include "tools/mkdaw/WordGraphBuilder.h"
#include "wordgame/Lexicon.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <sstream>

namespace
{
// The literals join into one string, so each line but the last needs its closing space: without it
// "er" and "es" would become the single word "eres".
constexpr const char* kShortWords =
    "aa ab ad ae ag ah ai al am an ar as at aw ax ay ba be bi bo by de do ed ef eh el em en er "
    "es ex fa go ha he hi hm ho id if in is it jo ka la li lo ma me mi mm mo mu my na ne no nu "
    "od oe of oh oi om on op or os ow ox oy pa pe pi re sh si so ta ti to uh um un up us ut we "
    "wo xi xu ya ye yo za ace act add ado ads age ago aid ail aim air ale all and ant any ape "
    "arc are ark arm art ash ask ate awe axe aye bad bag ban bar bat bay bed bee beg bet bid "
    "big bin bit boa bob bog boo bow box boy bra bud bug bun bus but buy cab can cap car cat "
    "cod cog con cop cot cow cry cub cue cup cut dab dad dam day den dew did die dig dim din "
    "dip doe dog don dot dry dub due dug dye ear eat eel egg ego elf elk elm end era eve ewe "
    "eye fad fan far fat fax fed fee few fig fin fir fit fix fly foe fog for fox fry fun fur "
    "gag gap gas gel gem get gin god got gum gun gut guy gym had hag ham has hat hay hen her "
    "hew hid him hip his hit hob hoe hog hop hot how hub hue hug hum hut ice icy ill imp ink "
    "inn ion ire irk its ivy jab jam jar jaw jay jet jig job jog jot joy jug jut keg key kid "
    "kin kit lab lad lag lap law lax lay led leg let lid lie lip lit log lot low mad man map "
    "mar mat may men met mid mix mob mom mop mud mug nab nag nap net new nib nil nip nod nor "
    "not now nun nut oak oar oat odd ode off oft oil old one opt orb ore our out owe owl own "
    "pad pal pan par pat paw pay pea peg pen pep per pet pew pie pig pin pit ply pod pop pot "
    "pro pry pub pun pup put quo rag ram ran rap rat raw ray red rib rid rig rim rip rob rod "
    "roe rot row rub rue rug rum run rut rye sad sag sap sat saw say sea see set sew she shy "
    "sin sip sir sit six ski sky sly sob sod son sop sow soy spa spy sty sub sue sum sun sup "
    "tab tag tan tap tar tax tea tee ten the thy tic tie tin tip toe ton too top tot tow toy "
    "try tub tug two urn use van vat vet vex via vie vow wad wag war was wax way web wed wee "
    "wet who why wig win wit woe wok won woo wow yak yam yap yaw yes yet yew you zap zed zen "
    "zip zoo";

// Takes the words by value because it reorders them; the caller's list stays as it was for the
// next graph.
void WriteGraph(const CTemporaryFolder& folder, const std::string& name,
                std::vector<std::string> words)
{
    // std::unique removes only neighbouring duplicates, so the sort must come first: "ab aa ab"
    // becomes "aa ab ab", then "aa ab".
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    const std::vector<uint8_t> bytes = WordGraphFileBytes(BuildWordGraph(words));
    std::ostringstream contents;
    // The length is passed explicitly, so a zero byte in the graph does not cut the contents
    // short.
    contents.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    folder.Write(name, contents.str());
}
} // namespace

std::vector<std::string> CTestLexicon::ShortWords()
{
    std::vector<std::string> words;
    std::istringstream list(kShortWords);
    // Extraction splits at whitespace and fails at the end of the list, which ends the loop.
    for (std::string word; list >> word;)
        words.push_back(word);
    return words;
}

CTestLexicon::CTestLexicon(std::vector<std::string> words)
{
    // Read before the override below, or the path saved would be the temporary folder itself.
    m_hadInstallPath = GetInstallPath(&m_previousInstallPath) == REGISTRY_SUCCESS;
    WriteGraph(m_folder, "OrvexNA/NAList.daw", words);
    WriteGraph(m_folder, "OrvexNA/common.daw", words);
    ReleaseLexiconTable();
    SetInstallPathOverride(m_folder.Path());
}

CTestLexicon::~CTestLexicon()
{
    // The members are destroyed after this body, so the table is emptied and the path switched
    // while m_folder still exists.
    ReleaseLexiconTable();
    // Other tests of the program may have installed words of their own.
    if (m_hadInstallPath)
        SetInstallPathOverride(m_previousInstallPath);
    else
        ClearInstallPathOverride();
}
