#pragma once

#include <cstdint>

class CCoreStateMachine;

// The way into a normal game of one person against the computer while the main menu, login and
// new-game screens do not exist yet: seats the person (their player record made when missing)
// and a computer of the given strength, starts the game and changes to the game screen. The
// tests and the developer start games through it; false without a running application.
bool StartLocalGameAgainstComputer(CCoreStateMachine* machine, const char* personName,
                                   int32_t computerStrength);
