#pragma once

// The training handlers by mode: 1 anagrams, 2 word placement, 3 best play, 4 bingos, 5 the
// review of a recorded game, 6 the professor's analysis. Modes 1 to 4 run on the normal game's
// controller; 5 and 6 need none.

#include <cstdint>

class CAbstractOrvexEventHandler;
class CGameController;
struct COrvexHandlerContext;

// Null for a mode without a handler.
CAbstractOrvexEventHandler* NewOrvexSchoolHandler(int32_t mode, COrvexHandlerContext* context,
                                                  CGameController* controller);
