#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The longest word a graph may hold: the lexicon cursor builds words in a buffer of 32 bytes.
constexpr size_t kWordGraphMaxWordLength = 31;

// Builds the minimal word graph of a list of words in the node layout of wordgame/LexiconNode.h:
// node 0 a dummy that is never a child, sibling lists in ascending letter order, every sibling
// list stored once (equal endings share one list, so no two lists are alike), and the root list
// a..z, all 26 letters, stored last and shared with nothing. The words must be lowercase a-z,
// 1 to kWordGraphMaxWordLength letters, strictly ascending. Throws std::invalid_argument on a word
// that breaks these rules and std::length_error when the graph outgrows the child index.
std::vector<uint32_t> BuildWordGraph(const std::vector<std::string>& words);

// The ".daw" file bytes of a graph: every node big-endian.
std::vector<uint8_t> WordGraphFileBytes(const std::vector<uint32_t>& nodes);

// Reads a word list, one word a line; empty lines are skipped. Throws std::runtime_error when the
// file cannot be read.
std::vector<std::string> ReadWordList(const std::string& path);
