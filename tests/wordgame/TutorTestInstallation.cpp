#include "tests/wordgame/TutorTestInstallation.h"

#include "tests/wordgame/LexiconTestGraphs.h"
#include "wordgame/Lexicon.h"
#include "wordgame/RegistryValue.h"

CTutorTestInstallation::CTutorTestInstallation(const std::vector<std::string>& fullList,
                                               const std::vector<std::string>& commonList)
{
    WriteWordGraph(m_folder, "OrvexNA/NAList.daw", fullList);
    WriteWordGraph(m_folder, "OrvexNA/common.daw", commonList);
    ReleaseLexiconTable();
    SetInstallPathOverride(m_folder.Path());
}

CTutorTestInstallation::~CTutorTestInstallation()
{
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}
