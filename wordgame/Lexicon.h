#pragma once

#include <cstdint>

class CLexiconCursor;
struct CLexiconStep;

// Lexicon variants: plain, or the tile q standing for the two letters qu.
constexpr int32_t kLexiconPlain = 0;
constexpr int32_t kLexiconQAsQu = 1;

// A new cursor (owned by the caller) on the full word list or on the common-words list of the
// variant, read from "OrvexNA/NAList.daw" and "OrvexNA/common.daw" below the installation path.
// Each graph is loaded once, at its first request, and shared by every cursor; requests may come
// from any thread. When the graph cannot be loaded the cursor has no graph and finds no words,
// and the next request tries again.
CLexiconCursor* OpenFullLexicon(int32_t variant);
CLexiconCursor* OpenCommonLexicon(int32_t variant);

// Frees the loaded graphs, as at program exit, so that tests and tools can load others. No
// cursor on them may be in use.
void ReleaseLexiconTable();

// A loaded graph points at its first node, in native order; the file's size in bytes sits in the
// u32 just before it, and the steps the walks read (LexiconSteps.h) follow the nodes. Loading
// checks the structure (size a multiple of 4, letters a-z, child indexes inside the graph, sibling
// lists ascending and ended, a root list), so a damaged file gives null with a message on stderr
// and walks of a loaded graph never leave it.
uint32_t* LoadLexiconFile(const char* path, bool qAsQu);
// Loading without the q-as-qu rewrite.
uint32_t* ReadLexiconFile(const char* path);
void FreeLexiconFile(uint32_t* graph);
// Called with each graph just before it is freed, so that what was made from it goes with it.
using LexiconFreeHook = void (*)(const uint32_t* graph);
void SetLexiconFreeHook(LexiconFreeHook hook);

uint32_t LexiconNodeCount(const uint32_t* graph);
// The graph's steps, made at load (after the q-as-qu rewrite), and how many there are; null and 0
// for no graph.
const CLexiconStep* LexiconSteps(const uint32_t* graph);
uint32_t LexiconStepCount(const uint32_t* graph);
// The index of the root list (a..z, stored at the end), or 0 for no graph.
uint32_t FindLexiconRoot(const uint32_t* graph);
