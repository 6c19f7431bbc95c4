/*
 * Pins the byte layout of messages, node records and session settings, and the behaviour of the
 * CAST-256 cipher. The layout tests encode a filled structure and compare the bytes with hex text
 * or single offsets, then decode altered bytes to check the limits. The cipher tests compare with
 * known vectors and decipher in place to get the plain bytes back.
 */
#include "net/CoreNetWire.h"
#include "net/CoreNetCast256.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Turns each pair of hex digits into a byte. An odd last digit is dropped, so "abc" gives the
// single byte 0xAB, and a pair that does not start with a hex digit makes std::stoul throw.
std::vector<uint8_t> Hex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}
} // namespace

TEST(CoreNetWireTest, MessagesAreTheHeaderThePayloadAndAZeroTrailer)
{
    SCoreNetMessageHeader header;
    header.type = CORENET_MESSAGE_USER;
    header.from = 0x01020304;
    header.to = 0x0A0B0C0D;
    header.encrypted = 1;
    header.size = 3;
    const uint8_t payload[] = {'a', 'b', 'c'};
    // Seven little-endian words make a header of 28 bytes, with the payload size in the last word
    // at offset 24. Three payload bytes and three zeros follow, 34 in all.
    EXPECT_EQ(CoreNetEncodeMessage(header, payload), Hex("00000000"
                                                         "04030201"
                                                         "0d0c0b0a"
                                                         "01000000"
                                                         "00000000"
                                                         "00000000"
                                                         "03000000"
                                                         "616263"
                                                         "000000"));
    header.size = 0;
    // An empty payload still takes 32 bytes, one more than 28 + 0 + 3. The next size follows the
    // plain sum: 28 + 152 + 3 = 183.
    EXPECT_EQ(CoreNetEncodeMessage(header, nullptr).size(), 32u);
    EXPECT_EQ(CoreNetMessageSize(152), 183u);
    EXPECT_EQ(CoreNetMessageSize(CORENET_SETTINGS_MESSAGE_SIZE), 295u);
}

TEST(CoreNetWireTest, AHeaderMustFitWhatArrived)
{
    SCoreNetMessageHeader header;
    header.size = 5;
    std::vector<uint8_t> message = CoreNetEncodeMessage(header, Hex("0102030405").data());
    SCoreNetMessageHeader read;
    struct SCase
    {
        // The header takes 28 bytes and the payload 5. So 27 cuts the header, 32 lacks the last
        // payload byte, 33 is enough without the trailer, and 36 is the whole message.
        uint32_t size;
        bool accepted;
    } cases[] = {{0, false}, {27, false}, {32, false}, {33, true}, {36, true}};
    for (const SCase& c : cases)
        EXPECT_EQ(CoreNetDecodeHeader(message.data(), c.size, &read), c.accepted) << c.size;
    // A payload size that would wrap a 32-bit sum.
    message[24] = message[25] = message[26] = message[27] = 0xFF;
    // In 32 bits, 28 + 0xFFFFFFFF wraps to 27, which would seem to fit the 36 bytes that arrived.
    EXPECT_FALSE(CoreNetDecodeHeader(message.data(), static_cast<uint32_t>(message.size()), &read));
}

TEST(CoreNetWireTest, NodeRecordsAreWrittenAtTheirOffsets)
{
    CoreNetNodeRecord record{};
    record.id = 0x11223344;
    record.host = 1;
    record.local = 0;
    record.name[0] = u'A';
    // Both bytes of this unit are nonzero and differ, so the expected 42 01 also checks the byte
    // order.
    record.name[1] = u'\u0142';
    for (int i = 0; i < 16; ++i)
        record.playerData[i] = static_cast<uint8_t>(i + 1);
    uint8_t bytes[CORENET_NODE_RECORD_SIZE];
    CoreNetEncodeNodeRecord(record, bytes);
    std::vector<uint8_t> expected(CORENET_NODE_RECORD_SIZE, 0);
    std::vector<uint8_t> head = Hex("44332211"
                                    "0100"
                                    "41004201");
    std::copy(head.begin(), head.end(), expected.begin());
    // The name starts at offset 6 and has 65 units of two bytes, so the player data begins at 6 +
    // 130 = 136.
    for (int i = 0; i < 16; ++i)
        expected[136 + i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), expected);

    // A name without a terminator comes out cut at the field's last unit.
    for (int i = 0; i < 65; ++i)
        bytes[6 + 2 * i] = 'x';
    CoreNetNodeRecord read;
    CoreNetDecodeNodeRecord(bytes, &read);
    EXPECT_EQ(read.id, record.id);
    EXPECT_EQ(read.name[63], u'x');
    EXPECT_EQ(read.name[64], 0);
    EXPECT_EQ(read.playerData[15], 16);
}

TEST(CoreNetWireTest, SessionSettingsAreWrittenAtTheirOffsets)
{
    CoreNetSessionSettings settings{};
    for (int i = 0; i < 16; ++i)
    {
        // The two ids get different values, so that exchanging them on the wire would show:
        // application goes to offset 0 and instance to 228, after the user data.
        settings.application[i] = static_cast<uint8_t>(0xA0 + i);
        settings.instance[i] = static_cast<uint8_t>(0xB0 + i);
    }
    settings.maxNodes = 4;
    settings.currentNodes = 2;
    settings.joinable = 1;
    settings.hostMigration = 1;
    settings.name[0] = u'R';
    settings.password[0] = u'p';
    settings.userData[0] = 0x01020304;
    settings.userData[3] = 7;
    // Not initialized, so the zeros expected at offsets 244 to 259 have to be written by the
    // encoder.
    uint8_t bytes[CORENET_SETTINGS_SIZE];
    CoreNetEncodeSettings(settings, bytes);
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(bytes[15], 0xAF);
    // The four one-byte fields lie at 16 to 19 and the name starts at 20. Its 64 units end at 148,
    // where the password's 32 units start, and these end at 212, where the user data starts.
    EXPECT_EQ(std::vector<uint8_t>(bytes + 16, bytes + 22), Hex("040201015200"));
    EXPECT_EQ(bytes[148], 'p');
    EXPECT_EQ(std::vector<uint8_t>(bytes + 212, bytes + 216), Hex("04030201"));
    EXPECT_EQ(bytes[224], 7);
    EXPECT_EQ(bytes[228], 0xB0);
    EXPECT_EQ(std::vector<uint8_t>(bytes + 244, bytes + 260), std::vector<uint8_t>(16, 0));

    for (int i = 0; i < 64; ++i)
        bytes[20 + 2 * i] = 'n';
    for (int i = 0; i < 32; ++i)
        bytes[148 + 2 * i] = 'w';
    // Both text fields are now full to their last unit. Decoding has to put a zero in that unit of
    // each, and the user data right behind the password must still read as before.
    CoreNetSessionSettings read;
    CoreNetDecodeSettings(bytes, &read);
    EXPECT_EQ(read.name[62], u'n');
    EXPECT_EQ(read.name[63], 0);
    EXPECT_EQ(read.password[31], 0);
    EXPECT_EQ(read.userData[0], 0x01020304u);
}

TEST(CoreNetCast256Test, MatchesTheRfc2612Vectors)
{
    // One vector for each key length of 16, 24 and 32 bytes. Each enciphers a block of 16 zero
    // bytes.
    struct SVector
    {
        const char* key;
        const char* cipher;
    } vectors[] = {
        {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
         "4f6a2038286897b9c9870136553317fa"},
    };
    for (const SVector& vector : vectors)
    {
        std::vector<uint8_t> key = Hex(vector.key);
        CCast256 cipher;
        ASSERT_TRUE(cipher.SetKey(key.data(), key.size()));
        std::vector<uint8_t> block(16, 0);
        cipher.Encrypt(block.data(), block.size());
        EXPECT_EQ(block, Hex(vector.cipher)) << vector.key;
        cipher.Decrypt(block.data(), block.size());
        EXPECT_EQ(block, std::vector<uint8_t>(16, 0));
    }
}

TEST(CoreNetCast256Test, WholeBlocksAloneAndTheTailPlain)
{
    std::vector<uint8_t> key(32, 0x5A);
    CCast256 cipher;
    ASSERT_TRUE(cipher.SetKey(key.data(), key.size()));
    EXPECT_FALSE(cipher.SetKey(key.data(), 15));
    // Two whole blocks and a tail of five bytes. The values repeat every 16 bytes, which makes the
    // two blocks equal, as the comparison of their ciphertexts below needs.
    std::vector<uint8_t> plain(37);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i % 16);
    std::vector<uint8_t> text = plain;
    cipher.Encrypt(text.data(), text.size());
    // No chaining: equal blocks encipher alike; the five bytes past the last block stay.
    EXPECT_NE(std::vector<uint8_t>(text.begin(), text.begin() + 16),
              std::vector<uint8_t>(plain.begin(), plain.begin() + 16));
    EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.begin() + 16),
              std::vector<uint8_t>(text.begin() + 16, text.begin() + 32));
    EXPECT_EQ(std::vector<uint8_t>(text.begin() + 32, text.end()),
              std::vector<uint8_t>(plain.begin() + 32, plain.end()));
    cipher.Decrypt(text.data(), text.size());
    EXPECT_EQ(text, plain);
}
