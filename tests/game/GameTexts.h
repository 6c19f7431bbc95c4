#pragma once

#include "core/CoreFilePaths.h"
#include "tests/core/CoreTestSupport.h"

#include <memory>

// The process's file paths on the program folder the build makes, with its language file
// loaded, so that the handlers' texts read as the game shows them.
class CGameTexts
{
public:
    CGameTexts();
    ~CGameTexts();

private:
    CFakeApplication m_application;
    std::unique_ptr<CCoreFilePaths> m_paths;
};
