#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files the game cannot use are kept, never deleted: they move, unchanged, into a new folder
// "<kind>-<date-time>" beside them (a number is added when that name is taken), where a person
// can still recover them.

// A file of one player of the database: the game list "Key<id>.dat" or the vocabulary
// "Voc<hex id>.dat".
bool IsPlayerOwnedFileName(const std::string& name);

// The names in folder that belong to the player database in it: the database file itself,
// the players' game lists and vocabularies, and the game records "GameDatabase.dat" and
// ".idx".
std::vector<std::string> FindPlayerDataFiles(const std::string& folder,
                                             const std::string& databaseName);

// Moves the named files of folder into a new folder of that kind; keptIn names it. False when
// the folder cannot be made or a file cannot be moved (the files already moved stay there).
bool MoveDataFilesAside(const std::string& folder, const std::vector<std::string>& names,
                        const char* kind, std::string* keptIn);

// Writes a copy of bytes read from a file of folder, under its name, into a new folder of that
// kind; keptIn names it. False when the copy could not be made.
bool KeepDataFileCopy(const std::string& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes, const char* kind, std::string* keptIn);
