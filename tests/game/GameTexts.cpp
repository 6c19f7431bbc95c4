/*
 * Sets the program folder override before the paths and texts load, and clears it after the paths
 * go.
 */
#include "tests/game/GameTexts.h"

#include "core/LocalizationTable.h"

CGameTexts::CGameTexts()
{
    SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
    m_paths = std::make_unique<CCoreFilePaths>();
    m_paths->Init(0, nullptr);
    LoadLocalization();
}

CGameTexts::~CGameTexts()
{
    m_paths.reset();
    SetProgramFolderOverride(nullptr);
}
