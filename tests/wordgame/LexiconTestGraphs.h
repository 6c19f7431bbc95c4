#pragma once

#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A loaded graph that frees itself.
struct CGraphDeleter
{
    void operator()(uint32_t* graph) const;
};
using GraphPointer = std::unique_ptr<uint32_t, CGraphDeleter>;

// Writes nodes (native order) as a ".daw" file: big-endian.
void WriteGraphFile(const std::string& path, const std::vector<uint32_t>& nodes);

// Builds the graph of a word list (any order) with the graph builder, writes it and loads it.
std::string WriteWordGraph(const CTemporaryFolder& folder, const std::string& name,
                           std::vector<std::string> words);
GraphPointer LoadWordGraph(const CTemporaryFolder& folder, std::vector<std::string> words,
                           bool qAsQu);
