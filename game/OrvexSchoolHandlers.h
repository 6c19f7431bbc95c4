#pragma once

// The training handlers by mode: 1 anagrams, 2 word placement, 3 best play, 4 bingos. The round
// exercises run on the normal game's controller.

#include <cstdint>

class CAbstractOrvexEventHandler;
class CGameController;
struct COrvexHandlerContext;

// Null for a mode without a handler.
CAbstractOrvexEventHandler* NewOrvexSchoolHandler(int32_t mode, COrvexHandlerContext* context,
                                                  CGameController* controller);
