#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Marks where one file ends and the next begins in an input that stands for several files.
constexpr const char* FUZZ_PART_SEPARATOR = "\n=====\n";

// The input cut at each separator into exactly count parts: missing ones are empty, and the
// last holds everything after its separator.
std::vector<std::string> FuzzSplitInput(const uint8_t* data, size_t size, size_t count);

// Aborts with the message when a format's promise is broken, so the fuzzer keeps the input.
void FuzzCheck(bool promise, const char* message);
