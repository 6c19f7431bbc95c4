#pragma once

#include <cstdint>

// One node of a word graph (".daw"): bits 0-7 the letter, bit 8 end of word (the path from the
// root to this node spells a word), bit 9 last sibling (the node ends its sibling list), bits
// 10-31 the index of the first node of the child list, 0 when there is none. Files store the
// nodes big-endian; loaded graphs hold them in native order.
constexpr uint32_t kLexiconEndOfWord = 1u << 8;
constexpr uint32_t kLexiconLastSibling = 1u << 9;
constexpr int kLexiconChildShift = 10;
constexpr uint32_t kLexiconMaxNodes = 1u << (32 - kLexiconChildShift);

inline char LexiconNodeLetter(uint32_t node)
{
    return static_cast<char>(node & 0xFFu);
}

inline bool LexiconNodeEndsWord(uint32_t node)
{
    return (node & kLexiconEndOfWord) != 0;
}

inline bool LexiconNodeIsLast(uint32_t node)
{
    return (node & kLexiconLastSibling) != 0;
}

inline uint32_t LexiconNodeChild(uint32_t node)
{
    return node >> kLexiconChildShift;
}

inline uint32_t MakeLexiconNode(char letter, bool endsWord, bool last, uint32_t child)
{
    return static_cast<uint8_t>(letter) | (endsWord ? kLexiconEndOfWord : 0u) |
           (last ? kLexiconLastSibling : 0u) | (child << kLexiconChildShift);
}
