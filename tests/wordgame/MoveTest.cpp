/*
 * Pins down the move record: how its fields tell one kind of move from another, and the forms it
 * is turned into. Write and Read handle the text line of a saved game, FormatMove the notation
 * shown to people, Encode and Decode the fixed binary record, and Hash a digest of the fields that
 * matter to play. The forms do not hold the same fields, so several tests set a field just to show
 * that it is dropped or ignored. Expected bytes and texts are spelled out, which makes a change of
 * layout fail here.
 */
#include "wordgame/Move.h"
#include "wordgame/Hash64.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Line and start count from 0, so 7 and 7 become row 8 and column H. The slot mask 0x55 has four
// bits set, one for each of the four tiles laid.
CMove QuizAt8H()
{
    return CMove("quiz", -1, -1, 7, 7, true, 44, 0x55, false, 4);
}

std::string Line(const CMove& move)
{
    std::ostringstream out;
    move.Write(out);
    return out.str();
}

CMove ReadLine(const std::string& line, bool* ok = nullptr)
{
    std::istringstream in(line);
    // Starts with a word in it, so that a test can tell whether Read replaced or cleared the old
    // content.
    CMove move("junk");
    const bool read = move.Read(in);
    if (ok)
        *ok = read;
    return move;
}

std::string Format(const CMove& move, bool shortForm)
{
    char out[kMoveTextSize];
    // The result becomes a std::string before the local buffer goes out of scope.
    return FormatMove(out, move, shortForm);
}
} // namespace

// Unset is -1 rather than 0, because 0 is a real line, start, blank position and seat. With no
// word and no index set, what is left counts as a pass.
TEST(Move, FreshRecordIsAPassWithEveryIndexUnset)
{
    const CMove move;
    EXPECT_EQ(move.m_line, -1);
    EXPECT_EQ(move.m_start, -1);
    EXPECT_EQ(move.m_blank1, -1);
    EXPECT_EQ(move.m_blank2, -1);
    EXPECT_EQ(move.m_challenger, -1);
    EXPECT_EQ(move.m_challengedBy, -1);
    EXPECT_EQ(move.m_lostTurnOf, -1);
    EXPECT_EQ(move.m_reserved, 0);
    EXPECT_FALSE(move.IsPlacement());
    EXPECT_FALSE(move.IsChallenge());
    EXPECT_FALSE(move.IsLostTurn());
    EXPECT_TRUE(move.IsPass());
    EXPECT_TRUE(move.IsPassOrExchange());
}

TEST(Move, EachConstructorMakesItsKind)
{
    // Holds one expected answer for each kind test, so a record that wrongly passes a second test
    // is caught too.
    struct Case
    {
        const char* name;
        CMove move;
        bool placement, pass, exchange, challenge, noChallenge, dropped, lost, adjustment;
    };
    CMove challenge;
    // This kind has no Init call here: setting the challenger is enough.
    challenge.m_challenger = 1;
    CMove exchange;
    exchange.InitTiles("qu");
    CMove pass;
    pass.InitTiles("");
    CMove noChallenge;
    noChallenge.InitNoChallenge();
    CMove dropped;
    dropped.InitDroppedTurn();
    CMove lost;
    lost.InitLostTurn(3, "aeinrst");
    CMove adjustment;
    adjustment.InitAdjustment(-20);
    const std::vector<Case> cases = {
        {"placement", QuizAt8H(), true, false, false, false, false, false, false, false},
        {"pass", pass, false, true, false, false, false, false, false, false},
        {"exchange", exchange, false, false, true, false, false, false, false, false},
        {"challenge", challenge, false, false, false, true, false, false, false, false},
        {"no challenge", noChallenge, false, false, false, false, true, false, false, false},
        {"dropped turn", dropped, false, false, false, false, false, true, false, false},
        {"lost turn", lost, false, false, false, false, false, false, true, false},
        // The kind tests leave an adjustment also passing the pass test.
        {"adjustment", adjustment, false, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.move.IsPlacement(), c.placement);
        EXPECT_EQ(c.move.IsPass(), c.pass);
        EXPECT_EQ(c.move.IsExchange(), c.exchange);
        EXPECT_EQ(c.move.IsChallenge(), c.challenge);
        EXPECT_EQ(c.move.IsNoChallenge(), c.noChallenge);
        EXPECT_EQ(c.move.IsDroppedTurn(), c.dropped);
        EXPECT_EQ(c.move.IsLostTurn(), c.lost);
        EXPECT_EQ(c.move.IsAdjustment(), c.adjustment);
    }
    EXPECT_EQ(exchange.m_tileCount, 2);
    EXPECT_EQ(exchange.m_letterSetDraws, 2);
    // 127 has its seven lowest bits set, one for each tile of the seven-letter rack the lost turn
    // names.
    EXPECT_EQ(lost.m_rackSlots, 127);
    EXPECT_EQ(lost.m_drawnValid, 1);
    EXPECT_STREQ(lost.m_leave, "aeinrst");
    EXPECT_EQ(lost.m_lostTurnOf, 3);
}

// The word field has 16 bytes and keeps the last for a terminator, so 26 letters are cut to 15.
// The leave has 8 bytes and may use them all, so its length has to be found by counting within the
// field.
TEST(Move, StringsAreBoundedByTheirFields)
{
    CMove move("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(move.GetWordLength(), 15);
    EXPECT_EQ(move.m_word[15], 0);
    // Lessons deal eight tiles: a full leave fills its field without a terminator.
    move.SetLeave("abcdefghij");
    EXPECT_EQ(move.GetLeaveCount(), 8);
    EXPECT_EQ(move.m_drawn[0], 0);
    // The drawn tiles come straight after the leave in the record. With "xyz" there, a count that
    // looked for a terminator would run on past the eight letters of the leave.
    move.SetDrawnTiles("xyz");
    EXPECT_EQ(move.GetDrawnCount(), 3);
    EXPECT_EQ(move.GetLeaveCount(), 8);
    // The length is given because a full leave has no terminator to stop at.
    EXPECT_EQ(std::string(move.m_leave, 8), "abcdefgh");
}

// Score and leave may differ without making it another move. A blank at another place does make
// one, and so does the other direction.
TEST(Move, SameMoveComparesPlaceAndBlanksOnly)
{
    CMove other = QuizAt8H();
    other.m_score = 12;
    other.SetLeave("aen");
    EXPECT_TRUE(QuizAt8H().IsSameMove(other));
    other.m_blank1 = 0;
    EXPECT_FALSE(QuizAt8H().IsSameMove(other));
    CMove down = QuizAt8H();
    down.m_across = 0;
    EXPECT_FALSE(QuizAt8H().IsSameMove(down));
}

TEST(Move, WritesThePassLineOfASavedGame)
{
    CMove pass;
    pass.InitTiles("");
    pass.SetLeave("aeinrst");
    pass.SetDrawnTiles("");
    // A record without a word is written as PASS. The backslash before leave and drawn tiles keeps
    // their places when they are empty, as the drawn tiles are here, and the space at the end
    // belongs to the line.
    EXPECT_EQ(Line(pass), "PASS -1 -1 1 -1 -1 -1 0 -1 0 0 0 \\aeinrst \\ 1 0 0 -1 0 ");
}

// Writing, reading and writing again must give the same text. The hash must agree too, which is
// possible because the fields the line leaves out are also outside the hash.
TEST(Move, LineRoundTripRestoresEveryFieldItHolds)
{
    CMove placement("quiz", 2, -1, 7, 4, false, 44, 0x3F, true, 3);
    placement.SetLeave("aen?");
    placement.SetDrawnTiles("eeet");
    placement.m_challengedBy = 1;
    // This value and the three after it are not part of the line. They are set here so that the
    // zeros expected after reading prove something.
    placement.m_checksum = 0xDEADBEEF;
    placement.m_value = 1.5f;
    placement.m_wins = 2.5f;
    placement.m_sourceTag = 9;
    CMove withdrawn = QuizAt8H();
    withdrawn.MarkWithdrawn();
    CMove exchange;
    exchange.InitTiles("qu?");
    // Fills the leave to its eight letters, the longest that a line may carry.
    exchange.SetLeave("abcdefgh");
    CMove lost;
    lost.InitLostTurn(17, "aeilnor");
    CMove dropped;
    dropped.InitDroppedTurn();
    CMove adjustment;
    // The line has no place for the adjustment flag. Read has to infer it from a score of -30
    // without a word, or the hashes would differ.
    adjustment.InitAdjustment(-30);
    for (const CMove& original : {placement, withdrawn, exchange, lost, dropped, adjustment})
    {
        const std::string line = Line(original);
        SCOPED_TRACE(line);
        bool ok = false;
        const CMove read = ReadLine(line, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Line(read), line);
        EXPECT_TRUE(read.IsSameMove(original));
        EXPECT_EQ(read.Hash(false), original.Hash(false));
        // A field the line does not hold comes back as zero and not with what the record held
        // before.
        EXPECT_EQ(read.m_checksum, 0u);
        EXPECT_EQ(read.m_value, 0.0f);
        EXPECT_EQ(read.m_wins, 0.0f);
        EXPECT_EQ(read.m_sourceTag, 0);
        EXPECT_EQ(read.m_rackSlots, 0);
        EXPECT_EQ(read.m_reserved, 0);
    }
}

// Kind is inferred from two things together: the first line has no word and scores -10, so it is
// an adjustment, while the second has no word and scores 0, so it is a pass.
TEST(Move, LineWithoutWordButWithScoreReadsAsAdjustment)
{
    const CMove penalty = ReadLine("PASS -1 -1 0 -1 -1 -1 0 -1 0 0 -10 \\ \\ 0 0 0 -1 0 ");
    EXPECT_TRUE(penalty.IsAdjustment());
    EXPECT_EQ(penalty.m_score, -10);
    const CMove pass = ReadLine("PASS -1 -1 1 -1 -1 -1 0 -1 0 0 0 \\ab \\ 1 0 0 -1 0 ");
    EXPECT_FALSE(pass.IsAdjustment());
    EXPECT_TRUE(pass.IsPass());
    // A penalty of 0 cannot be told from a pass by its line: it reads back as a pass.
    CMove zero;
    zero.InitAdjustment(0);
    EXPECT_FALSE(ReadLine(Line(zero)).IsAdjustment());
}

TEST(Move, ReadRefusesDamagedLines)
{
    // One fault a line: nothing at all, a last number left out, a leave without its backslash or
    // with nine letters, a letter for a number, numbers too big for their fields (700 and 300 for
    // one byte, 99999 for two), a word of 16 letters, and a byte above 127.
    const char* lines[] = {
        "",
        "quiz 7 7 1 -1 -1 -1 0 -1 0 4 44 \\aen \\ 1 4 0 -1",
        "quiz 7 7 1 -1 -1 -1 0 -1 0 4 44 aen \\ 1 4 0 -1 0",
        "quiz 7 7 1 -1 -1 -1 0 -1 0 4 44 \\aenaenaen \\ 1 4 0 -1 0",
        "quiz 7 x 1 -1 -1 -1 0 -1 0 4 44 \\aen \\ 1 4 0 -1 0",
        "quiz 700 7 1 -1 -1 -1 0 -1 0 4 44 \\aen \\ 1 4 0 -1 0",
        "quiz 7 7 1 -1 -1 -1 0 -1 0 4 99999 \\aen \\ 1 4 0 -1 0",
        "quiz 7 7 1 -1 -1 -1 0 -1 0 300 44 \\aen \\ 1 4 0 -1 0",
        "abcdefghijklmnop 7 7 1 -1 -1 -1 0 -1 0 4 44 \\aen \\ 1 4 0 -1 0",
        "qu\xe9z 7 7 1 -1 -1 -1 0 -1 0 4 44 \\aen \\ 1 4 0 -1 0",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        // Starts as true, so the refusal has to come from Read itself.
        bool ok = true;
        const CMove read = ReadLine(line, &ok);
        EXPECT_FALSE(ok);
        // A refused line leaves an empty record: neither the earlier "junk" nor the part already
        // read may remain.
        EXPECT_EQ(read.GetWordLength(), 0);
        EXPECT_EQ(read.m_line, -1);
    }
}

TEST(Move, FormatsTheNotation)
{
    CMove quiz = QuizAt8H();
    quiz.SetLeave("aen");
    CMove down("quiz", -1, -1, 7, 7, false, 44, 0, false, 4);
    CMove corner("za", -1, -1, 14, 0, true, 11, 0, false, 2);
    CMove exchange;
    exchange.InitTiles("qu");
    exchange.SetLeave("?a");
    CMove pass;
    pass.InitTiles("");
    const struct
    {
        CMove move;
        const char* shortForm;
        const char* longForm;
    } cases[] = {
        {quiz, "QUIZ 8H", "QUIZ(8H,44,AEN)"},
        {down, "QUIZ H8", "QUIZ(H8,44)"},
        {corner, "ZA 15A", "ZA(15A,11)"},
        {exchange, "Exch-QU", "Exch-QU(0,?A)"},
        {pass, "Pass", "Pass(0)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Format(c.move, true), c.shortForm);
        EXPECT_EQ(Format(c.move, false), c.longForm);
    }
}

// Recomputes the hash by hand, so the order and width of the hashed fields are fixed. Records on
// two machines compare equal only while both hash alike.
TEST(Move, HashChainsTheHashedFieldsInOrder)
{
    CMove move("quiz", 1, -1, 7, 7, true, 44, 0, false, 4);
    move.SetLeave("aen");
    move.SetDrawnTiles("eee");
    uint64_t expected = 0;
    auto add = [&expected](const void* bytes, size_t length)
    { expected = Hash64(bytes, length, static_cast<uint32_t>(expected)); };
    // The text fields go in at full width, with the zeros after the letters, not just as far as
    // the text reaches.
    add(move.m_word, 16);
    add(move.m_leave, 8);
    add(move.m_drawn, 8);
    // No lost turn is -1, which is two bytes of 0xFF. The score 44 follows as low byte, then high
    // byte.
    const uint8_t lostTurnOf[2] = {0xFF, 0xFF};
    add(lostTurnOf, 2);
    const uint8_t score[2] = {44, 0};
    add(score, 2);
    // blank1, blank2, challenger, withdrawn, challenged by, no challenge, dropped turn, line,
    // start, across, tile count, drawn valid, letter-set draws, empties rack, adjustment.
    for (uint8_t byte : {1, 0xFF, 0xFF, 0, 0xFF, 0, 0, 7, 7, 1, 4, 1, 4, 0, 0})
        add(&byte, 1);
    EXPECT_EQ(move.Hash(false), expected);

    // These six fields may differ between equal moves, so none of them may reach the hash.
    CMove unhashed = move;
    unhashed.m_checksum = 7;
    unhashed.m_value = 3.0f;
    unhashed.m_wins = 4.0f;
    unhashed.m_sourceTag = 5;
    unhashed.m_rackSlots = 6;
    unhashed.m_reserved = 8;
    EXPECT_EQ(unhashed.Hash(false), expected);
}

// A challenger recorded on a play that was not withdrawn means the challenge failed. The masked
// hash leaves that out and equals the hash from before the challenge, so the two forms differ only
// once the challenge is noted.
TEST(Move, MaskedHashHidesOnlyAFailedChallenge)
{
    CMove play = QuizAt8H();
    EXPECT_EQ(play.Hash(true), play.Hash(false));
    const uint64_t before = play.Hash(false);
    play.m_challengedBy = 1;
    EXPECT_NE(play.Hash(true), play.Hash(false));
    EXPECT_EQ(play.Hash(true), before);
}

// Fixes the binary layout byte by byte, low byte first. Most fields get a value of their own, so
// that two swapped fields would show.
TEST(Move, WireFormPutsEachFieldAtItsOffset)
{
    CMove move("quiz", 2, 3, 7, 6, true, -2, 0x1234, true, 4);
    move.SetLeave("abcdefgh");
    move.SetDrawnTiles("xy");
    move.m_checksum = 0x11223344;
    move.m_value = 1.0f;
    move.m_wins = -2.0f;
    move.m_sourceTag = -3;
    move.m_challenger = 1;
    move.m_withdrawn = 1;
    move.m_challengedBy = 2;
    move.m_noChallenge = 1;
    move.m_droppedTurn = 1;
    move.m_adjustment = 1;
    move.m_letterSetDraws = 9;
    move.m_reserved = 0x77;
    move.m_lostTurnOf = 0x0102;
    uint8_t bytes[kMoveRecordSize];
    // Filled beforehand, so a byte that Encode fails to write shows up as 0xAA instead of passing
    // for a zero.
    std::memset(bytes, 0xAA, sizeof bytes);
    move.Encode(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 16),
              std::string("quiz\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 16), 8), "abcdefgh");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 24), 8),
              std::string("xy\0\0\0\0\0\0", 8));
    // Negative numbers are in two's complement, so a score of -2 is FE FF. The float 1.0 is
    // 0x3F800000 and appears as 00 00 80 3F. Byte 65 is written as zero although the reserved
    // field holds 0x77, and the last field ends at byte 68.
    const std::vector<std::pair<size_t, std::vector<uint8_t>>> fields = {
        {32, {0x44, 0x33, 0x22, 0x11}},
        {36, {0x00, 0x00, 0x80, 0x3F}},
        {40, {0x00, 0x00, 0x00, 0xC0}},
        {44, {0xFD, 0xFF}},
        {46, {0x34, 0x12}},
        {48, {0xFE, 0xFF}},
        {50, {2, 3, 1, 1, 2, 1, 1, 1}},
        {58, {7, 6, 1, 4, 1, 9, 1}},
        {65, {0}},
        {66, {0x02, 0x01}},
    };
    for (const auto& [offset, expected] : fields)
    {
        SCOPED_TRACE(offset);
        EXPECT_EQ(std::vector<uint8_t>(bytes + offset, bytes + offset + expected.size()), expected);
    }

    CMove decoded("junk");
    ASSERT_TRUE(decoded.Decode(bytes));
    uint8_t again[kMoveRecordSize];
    decoded.Encode(again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(decoded.Hash(false), move.Hash(false));
    EXPECT_EQ(decoded.m_value, 1.0f);
    EXPECT_EQ(decoded.m_reserved, 0);
}

TEST(Move, DecodeRefusesStringsThatAreNotZeroPadded)
{
    uint8_t bytes[kMoveRecordSize];
    QuizAt8H().Encode(bytes);
    // 15 is the last byte of the word, which must stay zero. 6 lies after the end of "quiz", 20
    // inside the empty leave at 16 to 23, and 31 at the end of the empty drawn tiles.
    for (size_t offset : {size_t{15}, size_t{6}, size_t{20}, size_t{31}})
    {
        SCOPED_TRACE(offset);
        uint8_t damaged[kMoveRecordSize];
        std::memcpy(damaged, bytes, sizeof damaged);
        damaged[offset] = 'x';
        if (offset == 20)
            damaged[16] = 0;
        CMove decoded("keep");
        EXPECT_FALSE(decoded.Decode(damaged));
        // A refused Decode leaves the record as it was, whereas a refused Read empties it.
        EXPECT_STREQ(decoded.m_word, "keep");
    }
}
