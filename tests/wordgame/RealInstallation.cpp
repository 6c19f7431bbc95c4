/*
 * Drops any lexicon table already loaded before it redirects the install path, and in the end
 * frees the tutor's players ahead of the table they read.
 */
#include "tests/wordgame/RealInstallation.h"

#include "wordgame/BestPlays.h"
#include "wordgame/ErrorAnalysis.h"
#include "wordgame/GameReview.h"
#include "wordgame/HintEngine.h"
#include "wordgame/Lexicon.h"
#include "wordgame/RegistryValue.h"

CRealInstallation::CRealInstallation()
{
    ReleaseLexiconTable();
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
}

CRealInstallation::~CRealInstallation()
{
    ReleaseHintEngine();
    ReleaseBestPlaysPlayer();
    ReleaseErrorAnalysis();
    ReleaseGameReview();
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}
