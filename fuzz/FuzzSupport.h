#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a scratch folder of its own, which is also the user home, so a
// target never reads or writes a person's files, and a way to hand an input to a parser that
// reads files.

// The process's scratch folder, made on first use and removed at exit.
const std::string& FuzzScratchFolder();

// Writes the input to a file of that name in the scratch folder (made folders below it
// included) and returns its path.
std::string FuzzWriteInput(const std::string& name, const uint8_t* data, size_t size);

// Removes everything the last input left in the scratch folder.
void FuzzClearScratch();
