#pragma once

#include <cstdint>

// Which of the board screen's seven menu files a game shows: the board type's wood, chrome or
// marble in the tile set's light or dark, or the file without the bag's tile picker when no
// seated human uses the picker.

// The file for a board type and tile set; a board type outside 0-5 (a hand-edited setting) is
// taken as 0.
const char* BoardMenuFileName(bool pickerNeeded, int32_t boardType, bool lightTiles);

// Whether a seat of the given player-database indices (negative: a computer, no record) draws
// with the picker, that is has a record without flag A.
bool IsPickerNeeded(const int32_t* databaseIndices, int32_t seats, bool (*hasFlagA)(int32_t, void*),
                    void* context);

// Whether a seat of the running game (the training handler's while there is one) draws with the
// picker: otherwise the board shows the file without it.
bool IsRunningGamePickerNeeded();

// Loads the file of the running game through the application.
void ChooseBoardMenuFile();
