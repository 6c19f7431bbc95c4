#pragma once

#include <string>

// The folder below which the program writes everything: $LEXAVANT_HOME, else
// $XDG_DATA_HOME/lexavant, else ~/.local/share/lexavant. Created on first use.
std::string PlatUserHome();

// Makes the folder the user home of this process from now on.
void PlatSetUserHome(const std::string& folder);
