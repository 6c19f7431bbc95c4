/*
 * Finds the replies an opponent could draw from a pool of eight to sixteen unseen tiles and how
 * many seven-tile racks can play each. BuildReplyTable walks the moves twice under one
 * CReplyTableBuild: InsertReply keeps the best shapes, sorted by estimate, then AddReplyRacks
 * counts the tile sets behind each kept shape. WeightAndLinkReplies must follow, once per build,
 * to turn those counts into whole racks and to sort and chain the entries. BuildRackClasses groups
 * racks by the pool slots they must hold and gives each reply the classes it fits. The generator's
 * current move, used counts and evaluator subset carry each found move into the callbacks.
 */
#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/ReplyTable.h"
#include "wordgame/SubRacks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace
{
constexpr int32_t kRackTiles = 7;
// Sets of pool tiles are held in uint16_t, one bit per slot, so a larger pool would not fit.
constexpr int32_t kMostPool = 16;
// Low enough to let ordinary estimates in until the table is full and sets its own threshold.
constexpr float kNoThreshold = -200000000.0f;
// Only high-scoring replies are worth counting the racks that play them with a blank.
constexpr int32_t kBlankReplyScore = 50;

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}

float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

// Shell sort with the gaps 1, 4, 13, 40 ...: only a strictly higher total moves an entry up.
template <typename Entry> void ShellSortByTotal(Entry* entries, int32_t count)
{
    int32_t gap = 1;
    // The first gap is the first of the series not below a third of the count: 30 entries start at
    // 13, then go on with 4 and 1. Up to five entries get a plain insertion sort.
    while (gap < count / 3)
        gap = 3 * gap + 1;
    for (; gap > 0; gap /= 3)
    {
        for (int32_t index = gap; index < count; ++index)
        {
            Entry moving = entries[index];
            int32_t to = index;
            // Entries with equal totals can still change places through the wider gaps, so the
            // order of ties depends on this gap series.
            while (to >= gap && Total(entries[to - gap]) < Total(moving))
            {
                entries[to] = entries[to - gap];
                to -= gap;
            }
            entries[to] = moving;
        }
    }
}
} // namespace

void SortReplyTable(CReplyEntry* entries, int32_t count)
{
    ShellSortByTotal(entries, count);
}

void SortMovesByTotal(CMove* moves, int32_t count)
{
    ShellSortByTotal(moves, count);
}

// The whole pool is the rack: its tiles are the evaluator's rack slots, and the generator may
// lay any seven of them.
void COrvexPlayer::PreparePoolSearch(CLookAheadState& state)
{
    char pool[sizeof m_generator.m_unseenText];
    std::memcpy(pool, m_generator.m_unseenText, sizeof pool);
    m_generator.PrepareSearch(pool, CReplyTable::kCapacity);
    // Only the tiles are copied, without a terminator: the length taken below relies on a zero
    // already standing after them in the rack.
    std::memcpy(m_generator.m_rack, pool, ::strnlen(pool, kMostPool));
    CountLetters(m_generator.m_rackCounts, m_generator.m_rack);
    std::memcpy(m_generator.m_workCounts, m_generator.m_rackCounts,
                sizeof m_generator.m_workCounts);
    m_generator.m_rackLength = static_cast<int32_t>(std::strlen(m_generator.m_rack));
    // A blank can be any letter and so sets every bit; otherwise 'a' is bit 0 and 'c' bit 2. The
    // shift needs every other tile to be a lower-case letter.
    for (const char* c = m_generator.m_rack; *c; ++c)
        m_generator.m_rackLetterMask |= *c == kBlankTile ? 0xFFFFFFFFu : 1u << (*c - 'a');
    m_generator.m_evaluator->SetRack(m_generator.m_rackCounts);
    ComputeUnseenLetters(state);
}

// One build of a reply table: the table, the look-ahead whose tile evaluations and key letters
// it reads, and per start square the entry found last. A build heeds a halt line by line.
struct COrvexPlayer::CReplyTableBuild : CSearchContext
{
    CReplyTableBuild(COrvexPlayer& player, CLookAheadState& state, CReplyTable* table)
        : CSearchContext(player.m_generator, true), m_state(state), m_table(table)
    {
        // -1 stands for a square with no entry found yet.
        std::fill(std::begin(m_lastFound), std::end(m_lastFound), -1);
    }

    CLookAheadState& m_state;
    CReplyTable* m_table;
    // These are hints only: an insertion shifts the entries behind it, so FindReplyEntry checks
    // the entry again before using it.
    int32_t m_lastFound[16];
};

// Estimates a reply as its score, a penalty per tile laid and a share of the value of the tiles
// left in the pool. Returns true only for an estimate strictly above the table's threshold.
bool COrvexPlayer::EstimateReply(const CReplyTableBuild& build, float* estimate,
                                 float* leftover) const
{
    const CLookAheadState& state = build.m_state;
    const float threshold = build.m_table->m_threshold;
    const int32_t score = m_generator.m_current.m_score;
    // This cheap test spares most of the work below and leaves both outputs unwritten, so callers
    // may read them only after a true result.
    if (static_cast<float>(score) + state.m_tileEvalSum <= threshold)
        return false;
    const int32_t tiles = m_generator.m_current.m_tilesPlaced;
    const int32_t unseen = m_generator.m_unseenCount;
    float left = 0;
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        if (m_generator.m_unseenCounts[code] > m_generator.m_usedCounts[code])
            left += static_cast<float>(m_generator.m_unseenCounts[code] -
                                       m_generator.m_usedCounts[code]) *
                    state.m_tileEval[code];
    }
    // The share of the leftover value that counts: with 12 unseen and 4 laid, 12 - 4 - 3 = 5 of
    // the 8 tiles left, so five eighths. The lower limit of 1 matters for small pools: 8 unseen
    // and 7 laid would give -2. The divisor stays positive because the pool has at least eight
    // tiles and a move lays at most seven.
    const int32_t drawn = std::clamp(unseen - tiles - 3, 1, kRackTiles);
    *leftover = left;
    *estimate = static_cast<float>(score) + static_cast<float>(tiles) * state.m_qPenalty +
                left * static_cast<float>(drawn) / static_cast<float>(unseen - tiles);
    return *estimate > threshold;
}

// The reply of the same shape as the move being recorded: the one found last for its start
// square when it still matches, else the first that does.
CReplyEntry* COrvexPlayer::FindReplyEntry(CReplyTableBuild& build, int32_t start)
{
    CReplyTable* table = build.m_table;
    int32_t keys[kKeyLetters];
    // Besides place, direction and tile count, a shape includes how many of each key letter are
    // laid. Different words that agree in all of these share one entry. An unused key counts as 0,
    // just as InsertReply stores it.
    for (int32_t key = 0; key < kKeyLetters; ++key)
    {
        const char letter = build.m_state.m_keyLetters[key];
        keys[key] = letter ? m_generator.m_usedCounts[Code(letter)] : 0;
    }
    auto matches = [&](const CReplyEntry& entry)
    {
        return entry.m_line == m_generator.m_current.m_line && entry.m_start == start &&
               entry.m_across == m_generator.m_current.m_across &&
               entry.m_tilesPlaced == m_generator.m_current.m_tilesPlaced &&
               std::equal(keys, keys + kKeyLetters, entry.m_keyCounts);
    };
    int32_t& last = build.m_lastFound[std::clamp(start, 0, 15)];
    if (last >= 0 && last < table->m_count && matches(table->m_entries[last]))
        return &table->m_entries[last];
    for (int32_t index = 0; index < table->m_count; ++index)
    {
        if (matches(table->m_entries[index]))
        {
            last = index;
            return &table->m_entries[index];
        }
    }
    return nullptr;
}

// Keeps the best opponent moves by estimate, one per shape; never fills the candidate list.
bool COrvexPlayer::InsertReply(COrvexPlayer* player, const char* word, int32_t start)
{
    CReplyTableBuild& build = AcceptContext<CReplyTableBuild>(player);
    float estimate = 0;
    float leftover = 0;
    if (!player->EstimateReply(build, &estimate, &leftover))
        return false;
    CReplyTable* table = build.m_table;
    CReplyEntry* found = player->FindReplyEntry(build, start);
    // A shape keeps its better move; on equal totals the newer one replaces it.
    if (found && Total(*found) > estimate)
        return false;
    // The slot given up: the shape's old entry, or the one past the end for a new shape.
    int32_t from = found ? static_cast<int32_t>(found - table->m_entries) : table->m_count;
    int32_t to = 0;
    // Relies on the entries being in falling order of total. The new entry goes ahead of those
    // equal to it, and never behind its own old entry, whose total is not higher.
    while (to < from && Total(table->m_entries[to]) > estimate)
        ++to;
    if (to >= CReplyTable::kCapacity)
        return false;
    // In a full table a new shape pushes out the last entry; otherwise it makes the table one
    // longer.
    if (from >= CReplyTable::kCapacity)
        from = CReplyTable::kCapacity - 1;
    else if (!found)
        ++table->m_count;
    // The ranges overlap, hence the copy from the back. With to 2 and from 5, entries 2 to 4 move
    // to 3 to 5 and slot 2 comes free; the entry at from is overwritten.
    std::move_backward(table->m_entries + to, table->m_entries + from, table->m_entries + from + 1);
    CReplyEntry& entry = table->m_entries[to];
    // The reset matters: AddReplyRacks adds to the weight and narrows the required tiles, so both
    // must start from their defaults and not from the entry that stood here.
    entry = CReplyEntry();
    const COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    entry.Set(word, current.m_line, start, current.m_across != 0, current.m_blank1,
              current.m_blank2, false, static_cast<uint8_t>(current.m_tilesPlaced));
    entry.m_score = static_cast<int16_t>(current.m_score);
    // Stored as the part beyond the score, so that Total gives the estimate back for sorting and
    // for the threshold.
    entry.m_value = estimate - static_cast<float>(current.m_score);
    entry.m_wordLength = static_cast<int32_t>(std::strlen(word));
    entry.m_leftover = leftover;
    entry.m_tilesPlaced = current.m_tilesPlaced;
    for (int32_t key = 0; key < kKeyLetters; ++key)
    {
        const char letter = build.m_state.m_keyLetters[key];
        entry.m_keyCounts[key] = letter ? player->m_generator.m_usedCounts[Code(letter)] : 0;
    }
    if (current.m_tilesPlaced == kRackTiles)
    {
        char unused[20];
        player->m_generator.m_evaluator->SubsetLetters(
            unused, player->m_generator.m_evaluator->m_currentSubset);
        int32_t points = 0;
        for (const char* c = unused; *c; ++c)
            points += player->m_rules->m_letterValue[Code(*c)];
        // The unused pool tiles count double: a score of 80 with 9 points left over gives 98.
        entry.m_sevenTileMark = current.m_score + 2 * points;
    }
    build.m_lastFound[std::clamp(start, 0, 15)] = to;
    // Once the table is full, its last entry sets the bar, which rises as better replies come in.
    if (table->m_count == CReplyTable::kCapacity)
        table->m_threshold = Total(table->m_entries[CReplyTable::kCapacity - 1]);
    return false;
}

// Counts the ways to pick the laid tiles from the pool, plus an allowance for racks with a blank
// in place of a letter. Laying two of three e's and one of two s's gives 3 * 2 = 6. The rest of
// the rack is left to WeightAndLinkReplies.
int32_t COrvexPlayer::CountReplyRacks(CLookAheadState& state, const char* word, int32_t start,
                                      int32_t tag)
{
    TileCounts used;
    std::memcpy(used, m_generator.m_usedCounts, sizeof used);
    int32_t product = 1;
    for (const char* c = word; *c; ++c)
    {
        // Zero for letters already on the board and for repeats of a letter, whose count is
        // cleared after its first use so that it multiplies only once.
        if (used[Code(*c)] == 0)
            continue;
        product *= Binomial(m_generator.m_unseenCounts[Code(*c)], used[Code(*c)]);
        used[Code(*c)] = 0;
    }
    int32_t extra = 0;
    if (m_generator.m_current.m_score > kBlankReplyScore &&
        m_generator.m_unseenCounts[Code(kBlankTile)] > 0)
    {
        if (!state.m_seenSets)
        {
            int32_t keyCopies = 0;
            for (const char letter : state.m_keyLetters)
                keyCopies += letter ? m_generator.m_usedCounts[Code(letter)] : 0;
            // Without the bit sets, each laid tile that is not a key letter adds one rack: five
            // tiles with two key letters add 3. A seven-tile reply adds seven whatever its
            // letters.
            extra = m_generator.m_current.m_tilesPlaced == kRackTiles
                        ? kRackTiles
                        : m_generator.m_current.m_tilesPlaced - keyCopies;
        }
        else
        {
            // Each tile of a common letter could have been a blank: the racks that hold the
            // next blank instead of that letter's last copy play the reply too.
            const uint16_t unused = m_generator.m_evaluator->m_currentSubset;
            const int32_t blanksUsed = m_generator.m_usedCounts[Code(kBlankTile)];
            const uint16_t full = state.m_poolSlots;
            for (int32_t index = 0; word[index]; ++index)
            {
                const char letter = word[index];
                const int32_t copies = m_generator.m_usedCounts[Code(letter)];
                const bool isKey = std::find(state.m_keyLetters, state.m_keyLetters + kKeyLetters,
                                             letter) != state.m_keyLetters + kKeyLetters;
                // Swapping a key letter for a blank would change the key counts and so the shape.
                // The other tests need a laid copy to replace and a blank still free, and keep
                // both indexes within the slot masks.
                if (isKey || copies == 0 || copies > CRackEvaluator::kMostOccurrences ||
                    blanksUsed >= m_generator.m_unseenCounts[Code(kBlankTile)] ||
                    blanksUsed >= CRackEvaluator::kMostOccurrences)
                    continue;
                const int32_t position = start + index;
                const bool across = m_generator.m_current.m_across != 0;
                const int32_t row = across ? m_generator.m_current.m_line : position;
                const int32_t column = across ? position : m_generator.m_current.m_line;
                // The letter is already on the board here, so no tile of this move could be
                // swapped.
                if (m_game->GetLetter(row, column) == static_cast<uint8_t>(letter))
                    continue;
                const uint16_t letterSlot =
                    full & ~m_generator.m_evaluator->m_slotMask[Code(letter)][copies - 1];
                const uint16_t blankSlot =
                    full & ~m_generator.m_evaluator->m_slotMask[Code(kBlankTile)][blanksUsed];
                // The letter's slot becomes unused and the blank's slot used: unused 0110, letter
                // 1000 and blank 0010 give 1100. A letter laid twice gives the same set again,
                // which MarkSetCounted refuses.
                const uint16_t left = static_cast<uint16_t>((unused | letterSlot) & ~blankSlot);
                if (MarkSetCounted(state, tag, left))
                    extra += copies;
            }
        }
    }
    return product + extra;
}

// A set of pool slots is named by the slots it leaves unused; the bits of one reply follow those
// of the one before it.
bool COrvexPlayer::MarkSetCounted(CLookAheadState& state, int32_t tag, uint16_t slots)
{
    // Each reply owns 2^unseen bits: with 10 unseen, tag 3 and slots 5, the bit is 3 * 1024 + 5 =
    // 3077, which is bit 5 of word 48. Slots must therefore stay below 2^unseen, and tags below
    // the table's capacity.
    const size_t bit = (static_cast<size_t>(tag) << m_generator.m_unseenCount) | slots;
    uint64_t& word = state.m_seenSets[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (word & mask)
        return false;
    word |= mask;
    return true;
}

// Counts the racks that can play each reply of the table, once per set of pool tiles: a bit
// per reply and set, rather than one mark per set naming the reply that counted it last, since
// the lexicon walk can take up another reply between two words of the same one.
bool COrvexPlayer::AddReplyRacks(COrvexPlayer* player, const char* word, int32_t start)
{
    CReplyTableBuild& build = AcceptContext<CReplyTableBuild>(player);
    CLookAheadState& state = build.m_state;
    float estimate = 0;
    float leftover = 0;
    if (!player->EstimateReply(build, &estimate, &leftover))
        return false;
    // Only the shape must match: a word with a lower estimate than the entry's own still adds its
    // racks.
    CReplyEntry* entry = player->FindReplyEntry(build, start);
    if (!entry)
        return false;
    const uint16_t unused = player->m_generator.m_evaluator->m_currentSubset;
    if (state.m_seenSets && !player->MarkSetCounted(state, entry->m_index, unused))
        return false;
    entry->m_weight += player->CountReplyRacks(state, word, start, entry->m_index);
    // Keeps only the slots that each play counted here uses: sets 0111 and 1011 leave 0011.
    entry->m_requiredTiles &= static_cast<uint16_t>(~unused & state.m_poolSlots);
    return false;
}

void COrvexPlayer::BuildReplyTable(CReplyTable* table, const CMove* move)
{
    BuildReplyTable(*m_openLookAhead, table, move);
}

// Fills the table with replies to the board as it stands, or to the board after the given move.
// For a pool outside eight to sixteen tiles the table stays empty and the rack total and bag size
// keep their old values.
void COrvexPlayer::BuildReplyTable(CLookAheadState& state, CReplyTable* table, const CMove* move)
{
    table->m_count = 0;
    table->m_first = nullptr;
    table->m_threshold = move ? state.m_lowestReplyValue : kNoThreshold;
    if (m_generator.m_unseenCount <= kRackTiles || m_generator.m_unseenCount > kMostPool)
        return;
    // One bit per reply and slot set: with 10 unseen tiles each reply takes 1024 bits, or 128
    // bytes. Bits left from an earlier build would make its sets look counted already.
    if (state.m_seenSets)
        std::memset(state.m_seenSets, 0,
                    (size_t{CReplyTable::kCapacity} << m_generator.m_unseenCount) / 8);
    // The replies are never candidates: the generator is prepared for the pool, and the caller
    // prepares it for its own rack again.
    PreparePoolSearch(state);
    CReplyTableBuild build(*this, state, table);
    // The own move is played on the private copy to see the replies it opens. Taking a play
    // back leaves its tiles at the end of the rack and its words as the last ones formed, so
    // the copy is put back whole afterwards.
    std::unique_ptr<CGameState> before;
    if (move)
    {
        before = std::make_unique<CGameState>(*m_game);
        m_generator.GenerateRepliesAfter(*move, InsertReply, true, &build);
    }
    else
        m_generator.GenerateMoves(InsertReply, nullptr, &build);

    if (table->m_count > 0)
    {
        CUndoRecord undo;
        // The second walk needs the same board as the first, with the own move on it, both to find
        // the anchors and to meet the same replies.
        if (move)
        {
            CMove applied = *move;
            applied.m_drawnValid = 0;
            m_game->DoMove(&applied, &undo);
        }
        const int32_t size = m_rules->m_boardSize;
        uint32_t anchors[2 * kMaxBoardSize] = {};
        for (int32_t index = 0; index < table->m_count; ++index)
        {
            CReplyEntry& entry = table->m_entries[index];
            // Set before the walk below, where it chooses the reply's share of the bit sets. The
            // entries must not move until that walk ends.
            entry.m_index = index;
            const int32_t anchor = m_game->FindAnchorFrom(entry);
            if (anchor >= 0)
                anchors[entry.m_across ? entry.m_line : size + entry.m_line] |= 1u << anchor;
        }
        // Walking only the anchors of kept replies spares the rest of the board.
        m_generator.GenerateMoves(AddReplyRacks, anchors, &build);
        if (move)
            m_game->UndoPlacement(undo);
    }
    if (before)
        *m_game = *before;
    // A pool of 10 gives 120 racks and leaves 3 tiles in the bag.
    state.m_totalRacks = Binomial(m_generator.m_unseenCount, kRackTiles);
    state.m_bag = m_generator.m_unseenCount - kRackTiles;
}

void COrvexPlayer::WeightAndLinkReplies(CReplyTable* table) const
{
    WeightAndLinkReplies(*m_openLookAhead, table);
}

// Changes weights and values in place, so a second call on the same table would scale and deduct
// again.
void COrvexPlayer::WeightAndLinkReplies(const CLookAheadState& state, CReplyTable* table) const
{
    const int32_t unseen = m_generator.m_unseenCount;
    const int32_t racks = Binomial(unseen, kRackTiles);
    for (int32_t index = 0; index < table->m_count; ++index)
    {
        CReplyEntry& entry = table->m_entries[index];
        const int32_t tiles = entry.m_tilesPlaced;
        // Fills the rack up from the tiles not laid: with 10 unseen, 4 laid and a weight of 2,
        // that is 2 * 20 = 40 racks. A rack that can play the reply in several ways is counted for
        // each, hence the limit to all racks; 64 bits hold the product before it is cut.
        const int64_t completed =
            static_cast<int64_t>(entry.m_weight) * Binomial(unseen - tiles, kRackTiles - tiles);
        entry.m_weight = static_cast<int32_t>(std::min<int64_t>(completed, racks));
        // Takes out the tile penalty that the estimate included. This can change the order, so the
        // sort has to follow.
        entry.m_value -= static_cast<float>(tiles) * state.m_qPenalty;
    }
    SortReplyTable(table->m_entries, table->m_count);
    // Numbers and links describe places in the array, so they are set only after the sort.
    for (int32_t index = 0; index < table->m_count; ++index)
    {
        CReplyEntry& entry = table->m_entries[index];
        entry.m_index = index;
        entry.m_next = index + 1 < table->m_count ? &table->m_entries[index + 1] : nullptr;
    }
    table->m_first = table->m_count > 0 ? &table->m_entries[0] : nullptr;
}

// Adds a class for racks holding the slots of the mask. A mask already listed is passed over, and
// so is any new one once the classes are full.
void COrvexPlayer::AddRackClass(const CLookAheadState& state, CRackClasses* classes,
                                uint16_t mask) const
{
    if (classes->m_count >= CRackClasses::kMostClasses ||
        std::find(classes->m_masks, classes->m_masks + classes->m_count, mask) !=
            classes->m_masks + classes->m_count)
        return;
    classes->m_masks[classes->m_count] = mask;
    classes->m_weights[classes->m_count] = CountDrawsForMask(state, mask);
    ++classes->m_count;
}

void COrvexPlayer::SetReplyClasses(CRackClasses* classes, CReplyTable* table) const
{
    for (int32_t index = 0; index < table->m_count; ++index)
    {
        CReplyEntry& entry = table->m_entries[index];
        int16_t* list = classes->m_lists + classes->m_listsUsed;
        int32_t length = 0;
        for (int32_t number = 1; number < classes->m_count; ++number)
        {
            // A class fits when the reply requires all its slots: with masks 000, 001, 100 and
            // 011, a reply requiring 101 gets the list 1, 2, 0.
            if ((classes->m_masks[number] & ~entry.m_requiredTiles) == 0)
                list[length++] = static_cast<int16_t>(number);
        }
        // Class 0 has the empty mask and fits every reply, so it also ends each list.
        list[length++] = 0;
        classes->m_listsUsed += length;
        // The list lies in the classes' shared array: it must outlive the entry's use of it, and
        // the next BuildRackClasses on the same classes overwrites it.
        entry.m_classes = list;
    }
}

// Either table may be null. Returns the number of classes, at least the empty one.
int32_t COrvexPlayer::BuildRackClasses(const CLookAheadState& state, CRackClasses* classes,
                                       CReplyTable* first, CReplyTable* second) const
{
    classes->m_count = 0;
    classes->m_listsUsed = 0;
    AddRackClass(state, classes, 0);
    for (const char letter : state.m_keyLetters)
    {
        const uint16_t slots = letter ? state.m_letterSlots[Code(letter)] : 0;
        // Takes the lowest slot of the letter, 0110 giving 0010, for a class of racks with at
        // least one copy. Key letters absent from the pool get no class.
        if (slots)
            AddRackClass(state, classes, static_cast<uint16_t>(slots & -slots));
    }
    for (CReplyTable* table : {first, second})
    {
        for (int32_t index = 0; table && index < table->m_count; ++index)
        {
            if (table->m_entries[index].IsPlacement())
                AddRackClass(state, classes,
                             table->m_entries[index].m_requiredTiles & state.m_poolSlots);
        }
    }
    // A separate pass, since a class made from the second table may also fit replies of the first.
    for (CReplyTable* table : {first, second})
    {
        if (table)
            SetReplyClasses(classes, table);
    }
    return classes->m_count;
}
