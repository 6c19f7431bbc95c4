#pragma once

#include <cstdint>
#include <vector>

class CSubtractiveRng;
struct CLexiconStep;

// The length of a board line: the board size, 15 in every game.
constexpr int32_t kLexiconLineLength = 15;
// The word buffer holds the longest word a walk builds plus its terminating zero.
constexpr int32_t kLexiconWordBufferSize = 32;

// A walk over a loaded word graph (Lexicon.h): looks words up, picks words by chance, finds the
// letters that fit a square and enumerates the words a rack can form on a board line or as
// anagrams. The graph is shared and read-only; a cursor holds the state of one walk, so each
// thread uses its own cursor. A cursor without a graph finds no words and reports none.
class CLexiconCursor
{
public:
    // Callback results are ignored. The word handed to a callback is the cursor's own buffer:
    // valid until the callback returns, and a callback must not start another walk (WalkPrefix,
    // an enumeration) on the same cursor; IsWord is safe.
    using AnagramCallback = int32_t (*)(const char* word, void* argument);
    // position: the square of the word's first letter on the line.
    using LineCallback = int32_t (*)(const char* word, int32_t position, void* argument);

    CLexiconCursor() = default;
    // Copies the graph and its root, none of the walk's state.
    CLexiconCursor(const CLexiconCursor& other);
    CLexiconCursor& operator=(const CLexiconCursor&) = delete;
    virtual ~CLexiconCursor() = default;

    // Binds the cursor to a graph loaded by LoadLexiconFile (or none) and finds its root.
    void Attach(const uint32_t* graph);
    const uint32_t* Graph() const { return m_graph; }

    // True when the lowercase word is in the list; the empty word is not.
    bool IsWord(const char* word) const;

    // Writes to out (kLexiconWordBufferSize bytes) a word chosen with the generator: each letter
    // uniformly among the siblings that lead to a word, and after each letter that completes a
    // word the walk ends with probability one half. Writes "" when the graph holds no word.
    void PickWord(char* out, CSubtractiveRng& rng);

    // parts: two zero-terminated strings one after the other, the letters before a square and
    // the letters after it. Returns the cursor's word buffer holding, in graph order, the letters
    // that fit the square (the rack holds them, or a blank) and complete a word with both parts.
    const char* WalkPrefix(const char* parts, const uint16_t* counts);
    // The same letters as a mask (bit k for the k-th letter, a = 0), of those held.
    uint32_t FittingLetters(const char* parts, uint32_t held) const;

    // The line enumerations. counts: the rack's tile counts ('?' blanks stand for any letter);
    // they change during the walk and are as before afterwards. pattern: one byte per square of
    // the line, the letter on it or 0 when empty. masks: one u32 per square, bit k set when the
    // k-th letter (a = 0) may be laid there; null allows every letter. stacking: a walk may cover
    // a tile on the board with a rack tile. A word is reported only when it covers the start
    // square and takes at least one tile from the rack; nothing at or past the line's end is
    // read.
    //
    // Words made of a left part of 1 to longestLeft rack tiles laid on the (unconstrained)
    // squares before start, continued from start. skippedLengths: bit n set when left parts of
    // n tiles are not continued (their longer extensions still are). blankFreeLengths: bit n set
    // when the words with left parts of n tiles are only those that lay no blank.
    void EnumeratePattern(uint16_t* counts, const char* pattern, LineCallback callback,
                          void* argument, int32_t start, int32_t longestLeft, const uint32_t* masks,
                          bool stacking, int32_t lineLength = kLexiconLineLength,
                          uint32_t skippedLengths = 0, uint32_t blankFreeLengths = 0);
    // Words that begin at start; when start holds a tile (and stacking is off) the run of tiles
    // from it is their fixed beginning.
    void EnumerateFrom(uint16_t* counts, const char* pattern, LineCallback callback, void* argument,
                       int32_t start, const uint32_t* masks, bool stacking,
                       int32_t lineLength = kLexiconLineLength);

    // Reports every word the counts can form exactly once, a blank standing in only for a letter
    // the counts have run out of.
    void EnumerateAnagrams(uint16_t* counts, AnagramCallback callback, void* argument);

private:
    // A left part is a run of rack tiles laid before the start square. The left parts of given
    // counts do not depend on the board, so they are walked once and laid again at every empty
    // start square of the same counts, in the walk's order.
    static constexpr int32_t kLongestLeftPart = 7;
    struct CLeftPart
    {
        uint32_t m_node;
        // The index just past the left parts that extend this one.
        uint32_t m_end;
        // The letters that can follow on the start square: in the next list and still layable.
        uint32_t m_followers;
        // The followers of this part and of the parts that extend it.
        uint32_t m_followersOnward;
        // The letters the counts still hold a tile of after it.
        uint32_t m_rackLetters;
        // The letters the counts can still lay after it: all with a blank left.
        uint32_t m_layable;
        int8_t m_length;
        // Whether a blank stands for one of its letters.
        bool m_holdsBlank;
        char m_letters[kLongestLeftPart];
        char m_tiles[kLongestLeftPart];
    };

    // Walks take and give steps (LexiconSteps.h): node 0 stands before the first letter.
    // The step after node for the letter, 0 when there is none.
    uint32_t FindChild(uint32_t node, char letter) const;
    // The node of the letter (one bit, in the set) in the list whose letter set is given.
    static uint32_t NodeOf(uint32_t list, uint32_t listLetters, uint32_t letterBit);
    // The letters the rack can lay now: all with a blank left.
    uint32_t LayableLetters() const;
    bool FollowsToWord(uint32_t node, const char* letters) const;
    bool PickOnce(char* out, CSubtractiveRng& rng) const;

    bool BeginLine(uint16_t* counts, const char* pattern, LineCallback callback, void* argument,
                   int32_t start, const uint32_t* masks, bool stacking, int32_t lineLength);
    void LayLeftPart(uint32_t node, int32_t longest, bool holdsBlank);
    // Continues the left part laid (ending in node) from the start square: on a blank-free
    // length, without the blanks, and not at all when the part holds one.
    void ContinueLeftPart(uint32_t node, bool holdsBlank);
    bool ReachesStart(uint32_t node) const;
    bool LeadsPastStart(const CLeftPart& part, uint32_t candidates, uint32_t needed) const;
    void FindLeftPartsOnce(int32_t longest);
    // Adds the left parts of up to longest tiles to the set of the counts found so far.
    void DeepenLeftParts(int32_t longest);
    void LayKnownLeftParts(int32_t longest);
    // Returns the followers of the parts it found.
    uint32_t FindLeftParts(std::vector<CLeftPart>& parts, uint32_t node, int32_t longest,
                           bool holdsBlank);
    void MatchSquare(int32_t position, uint32_t node);
    void LayFromRack(int32_t position, uint32_t node);
    void LayFromBoard(int32_t position, uint32_t node);
    void ReportLineWord(int32_t position, uint32_t node);
    void ReportWord(int32_t position);
    char TakeTile(char letter);
    void ReturnTile(char tile);
    void FindAnagrams(uint32_t node);

    const uint32_t* m_graph = nullptr;
    const CLexiconStep* m_steps = nullptr;
    uint8_t m_stacking = 0;
    uint16_t* m_counts = nullptr;
    AnagramCallback m_anagramCallback = nullptr;
    LineCallback m_lineCallback = nullptr;
    const char* m_pattern = nullptr;
    char m_word[kLexiconWordBufferSize] = {};
    int32_t m_length = 0;
    void* m_argument = nullptr;
    const uint32_t* m_masks = nullptr;
    int32_t m_start = 0;
    int32_t m_lineLength = 0;
    int32_t m_tilesTaken = 0;
    uint32_t m_skippedLengths = 0;
    uint32_t m_blankFreeLengths = 0;
    // The letters the counts hold a tile of, kept up to date as tiles are taken and returned.
    uint32_t m_rackLetters = 0;
    // The left parts of the counts last asked for, and of the counts before: a search may ask
    // for the rack's left parts with its blanks and without them in turn.
    struct CLeftPartSet
    {
        std::vector<CLeftPart> m_parts;
        // The counts and depth the left parts were found for (depth 0: none found yet).
        uint16_t m_counts[128] = {};
        int32_t m_depth = 0;
    };
    CLeftPartSet m_leftPartSets[2];
    CLeftPartSet* m_leftParts = &m_leftPartSets[0];
    // The set being deepened, as it was.
    std::vector<CLeftPart> m_shallowerParts;
    char m_leftTiles[kLongestLeftPart] = {};
    int32_t m_tilesLeft = 0;
};
