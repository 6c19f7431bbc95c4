/*
 * Maps a training mode number to a newly created handler, so that callers need to know just the
 * common base class.
 */
#include "game/OrvexSchoolHandlers.h"

#include "game/OrvexAnagramEventHandler.h"
#include "game/OrvexBestPlayEventHandler.h"
#include "game/OrvexBingoEventHandler.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/OrvexProfessorEventHandler.h"
#include "game/OrvexWordPlacementEventHandler.h"

// The caller owns the returned handler and has to delete it. The handler goes on using the context
// through its pointer, so the context must outlive it.
CAbstractOrvexEventHandler* NewOrvexSchoolHandler(int32_t mode, COrvexHandlerContext* context,
                                                  CGameController* controller)
{
    switch (mode)
    {
    case 1:
        return new COrvexAnagramEventHandler(context, controller);
    case 2:
        return new COrvexWordPlacementEventHandler(context, controller);
    case 3:
        return new COrvexBestPlayEventHandler(context, controller);
    case 4:
        return new COrvexBingoEventHandler(context, controller);
    case 5:
        return new COrvexGameRecapEventHandler(context);
    case 6:
        return new COrvexProfessorEventHandler(context);
    default:
        return nullptr;
    }
}
