#pragma once

#include "tests/support/TemporaryFolder.h"

#include <string>
#include <vector>

// Installs a small word list as the full and common word graphs of a temporary installation
// folder, for as long as the object lives; rule sets made meanwhile play with it. The
// installation folder before it comes back afterwards.
class CTestLexicon
{
public:
    explicit CTestLexicon(std::vector<std::string> words = ShortWords());
    ~CTestLexicon();
    CTestLexicon(const CTestLexicon&) = delete;
    CTestLexicon& operator=(const CTestLexicon&) = delete;

    // A few hundred words of two and three letters, enough for whole games.
    static std::vector<std::string> ShortWords();

private:
    CTemporaryFolder m_folder;
    std::string m_previousInstallPath;
    bool m_hadInstallPath = false;
};
