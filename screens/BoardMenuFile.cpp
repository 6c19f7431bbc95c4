/*
 * Picks the board screen's menu file from three facts: whether a seated player draws with the
 * picker, the board's type and the tile set's shade. ChooseBoardMenuFile gathers them from the
 * application and its running handler, while BoardMenuFileName and IsPickerNeeded decide from
 * plain values passed in.
 */
#include "screens/BoardMenuFile.h"

#include "core/CoreDebug.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/TileSet.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"

namespace
{
constexpr int32_t kBoardTypes = 6;
constexpr const char* kNoPicker = "Main_No_Picker.mnu";
// Two board types share each look: light file, dark file.
constexpr const char* kBoardFiles[kBoardTypes / 2][2] = {
    {"Main_Wood_Light.mnu", "Main_Wood_Dark.mnu"},
    {"Main_Crome_Light.mnu", "Main_Crome_Dark.mnu"},
    {"Main_Marble_Light.mnu", "Main_Marble_Dark.mnu"},
};

// A plain function, so that IsPickerNeeded can take its address; the context must be a
// CPlayerDatabase.
bool DatabaseHasFlagA(int32_t index, void* context)
{
    return static_cast<CPlayerDatabase*>(context)->GetFlagA(index);
}
} // namespace

const char* BoardMenuFileName(bool pickerNeeded, int32_t boardType, bool lightTiles)
{
    if (!pickerNeeded)
        return kNoPicker;
    if (boardType < 0 || boardType >= kBoardTypes)
    {
        CoreDebugPrint("ChooseBoardMenuFile: board type %d taken as 0", int(boardType));
        boardType = 0;
    }
    // Types 2 and 3 share row 1, so type 3 with dark tiles gives Main_Crome_Dark.mnu.
    return kBoardFiles[boardType / 2][lightTiles ? 0 : 1];
}

bool IsPickerNeeded(const int32_t* databaseIndices, int32_t seats, bool (*hasFlagA)(int32_t, void*),
                    void* context)
{
    // The sign is tested first, so the callback is not asked about a negative index.
    for (int32_t seat = 0; seat < seats; ++seat)
        if (databaseIndices[seat] >= 0 && !hasFlagA(databaseIndices[seat], context))
            return true;
    return false;
}

bool IsRunningGamePickerNeeded()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return false;
    CAbstractOrvexEventHandler* handler = application->GetSchoolHandler();
    if (!handler)
        handler = application->GetGameHandler();
    CGameController* controller = handler ? handler->GetGameController() : nullptr;
    CPlayerDatabase* database = application->GetPlayerDatabase();
    int32_t indices[kGameSetupSeats] = {-1, -1, -1, -1};
    // Without a controller the count is 0, which also keeps the loop below from using a null
    // handler.
    int32_t seats = controller ? int32_t(controller->GetSetup().m_playerCount) : 0;
    if (seats > kGameSetupSeats)
        seats = kGameSetupSeats;
    for (int32_t seat = 0; seat < seats; ++seat)
        indices[seat] = handler->GetSeatDatabaseIndex(seat);
    return database && IsPickerNeeded(indices, seats, DatabaseHasFlagA, database);
}

void ChooseBoardMenuFile()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return;
    const bool picker = IsRunningGamePickerNeeded();
    CPlaySurface& surface = application->GetPlaySurface();
    // A missing board counts as type 0 and a missing tile set as light, which gives
    // Main_Wood_Light.mnu when the picker is needed.
    const int32_t boardType = surface.m_board ? surface.m_board->GetBoardType() : 0;
    const bool light = surface.m_tileSet ? surface.m_tileSet->IsLight() : true;
    application->ShowMenu(BoardMenuFileName(picker, boardType, light));
}
