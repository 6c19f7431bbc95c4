#pragma once

#include "game/PlayerDatabaseFile.h"

#include <string>

// The commands of playerdb, the developer's view of a player database and its game records.
// None of them changes a file: a database is opened by the game's own class only once it
// has been found sound, which is when opening it writes nothing.

int RunShow(const std::string& path);
int RunGames(const std::string& path, const std::string& name);
int RunCheck(const std::string& path);

// Reads and checks a player database file; prints why it is unusable and gives false then.
bool ReadSoundPlayerDatabase(const std::string& path, SPlayerDatabaseContents* contents);

// A stored name as text that prints safely: other than printable ASCII becomes "?".
std::string PrintableName(const char* name);
