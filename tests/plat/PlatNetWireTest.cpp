/*
 * Pins down the wire format byte by byte: how frames are written, when the start of a stream or a
 * datagram is accepted, and which body fields a reader refuses. Header and Units build the raw
 * input by hand, so the checks do not depend on the writer being right. The table tests run each
 * row through the same call and name the row when it fails. Only the last test sends a value
 * through both writer and reader.
 */
#include "plat/PlatNetWire.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Builds the 12 header bytes: magic, version, kind, two reserved zeros and the body length, lowest
// byte first. The length is whatever the caller claims, so a test can make it disagree with the
// bytes that follow.
std::vector<uint8_t> Header(uint8_t kind, uint32_t length)
{
    return {'L',
            'X',
            'N',
            'T',
            PLATNET_WIRE_VERSION,
            kind,
            0,
            0,
            static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 24)};
}

TEST(PlatNetWire, FrameIsTheHeaderAndTheBodyLittleEndian)
{
    CPlatNetWriter writer(PLATNET_FRAME_USER);
    writer.U32(0x11223344);
    writer.Text(u"Ab", PLATNET_MAX_NAME_UNITS);
    // The body is 12 bytes: 4 for the integer, 2 for the text's unit count, and 6 for 'A', 'b' and
    // the terminator. The count of 3 therefore includes the terminator.
    std::vector<uint8_t> expected = Header(PLATNET_FRAME_USER, 12);
    expected.insert(expected.end(), {0x44, 0x33, 0x22, 0x11, 3, 0, 'A', 0, 'b', 0, 0, 0});
    EXPECT_EQ(writer.Finish(), expected);
}

TEST(PlatNetWire, StreamHeaderChecks)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        EPlatNetFrameCheck check;
    };
    std::vector<uint8_t> badVersion = Header(PLATNET_FRAME_PING, 0);
    // This must differ from PLATNET_WIRE_VERSION. If the version ever becomes 2, choose another
    // number here, or the header turns into a good one.
    badVersion[4] = 2;
    std::vector<uint8_t> reservedSet = Header(PLATNET_FRAME_PING, 0);
    reservedSet[7] = 1;
    // Promises 4 body bytes and supplies none, which is a reason to wait for more and not an
    // error.
    std::vector<uint8_t> bodyMissing = Header(PLATNET_FRAME_PING, 4);
    // BAD must come as early as the bytes allow: "GET" is refused after 3 of 12 header bytes,
    // while "LX" could still become a frame. A length one over the limit is refused from the
    // header alone, before any body arrives.
    const Case cases[] = {
        {"nothing yet", {}, PLATNET_FRAME_INCOMPLETE},
        {"part of the magic", {'L', 'X'}, PLATNET_FRAME_INCOMPLETE},
        {"a wrong start shows at once", {'G', 'E', 'T'}, PLATNET_FRAME_BAD},
        {"bad magic", {'L', 'X', 'N', 'X', 1, 12, 0, 0, 0, 0, 0, 0}, PLATNET_FRAME_BAD},
        {"bad version", badVersion, PLATNET_FRAME_BAD},
        {"reserved bytes set", reservedSet, PLATNET_FRAME_BAD},
        {"oversize length", Header(PLATNET_FRAME_USER, PLATNET_MAX_FRAME_BODY + 1),
         PLATNET_FRAME_BAD},
        {"body not in yet", bodyMissing, PLATNET_FRAME_INCOMPLETE},
        {"empty body", Header(PLATNET_FRAME_PING, 0), PLATNET_FRAME_GOOD},
    };
    for (const Case& test : cases)
    {
        SPlatNetFrame frame;
        EXPECT_EQ(PlatNetCheckFrame(test.bytes.data(), test.bytes.size(), &frame), test.check)
            << test.what;
    }
}

TEST(PlatNetWire, DatagramMustBeExactlyItsHeaderLength)
{
    // The header claims 2 body bytes. The same datagram is checked with 1, 2 and 3 of them, and
    // only 2 passes: a datagram has no later bytes to wait for, so a short one is refused
    // outright.
    std::vector<uint8_t> datagram = Header(PLATNET_FRAME_ENUM_REQUEST, 2);
    datagram.push_back(1);
    SPlatNetFrame frame;
    EXPECT_FALSE(PlatNetCheckDatagram(datagram.data(), datagram.size(), &frame)) << "short";
    datagram.push_back(2);
    EXPECT_TRUE(PlatNetCheckDatagram(datagram.data(), datagram.size(), &frame));
    datagram.push_back(3);
    EXPECT_FALSE(PlatNetCheckDatagram(datagram.data(), datagram.size(), &frame)) << "long";
    std::vector<uint8_t> huge = Header(PLATNET_FRAME_ENUM_REQUEST, 600);
    // 612 is the 12 header bytes plus the 600 claimed, so the lengths agree and only the size
    // limit can refuse it.
    huge.resize(612);
    EXPECT_FALSE(PlatNetCheckDatagram(huge.data(), huge.size(), &frame)) << "oversize";
}

// Lays out 16-bit units lowest byte first. In the text cases the first unit is the count and the
// rest are the characters.
std::vector<uint8_t> Units(std::initializer_list<uint16_t> units)
{
    std::vector<uint8_t> bytes;
    for (uint16_t unit : units)
    {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(PlatNetWire, BodyFieldsOutsideTheirBoundsFailTheRead)
{
    // The count includes the terminator, so 66 stands for 65 characters, one more than a name may
    // have, and the 65 below for the 64 that just fit.
    std::vector<uint8_t> longName = Units({66});
    for (int i = 0; i < 65; ++i)
        longName.insert(longName.end(), {'x', 0});
    longName.insert(longName.end(), {0, 0});
    std::vector<uint8_t> fullName = Units({65});
    for (int i = 0; i < 64; ++i)
        fullName.insert(fullName.end(), {'x', 0});
    fullName.insert(fullName.end(), {0, 0});
    struct Case
    {
        const char* what;
        std::vector<uint8_t> body;
        std::function<void(CPlatNetReader&)> read;
        bool good;
    };
    auto name = [](CPlatNetReader& reader) { reader.Text(PLATNET_MAX_NAME_UNITS); };
    auto data = [](CPlatNetReader& reader) { reader.Data(); };
    auto payload = [](CPlatNetReader& reader)
    {
        uint32_t size = 0;
        reader.Payload(&size);
    };
    // In the data cases the first byte is the count: 17 bytes of value 16 are a count of 16 and 16
    // bytes of data, and 18 of value 17 are one too many. In the trailing case, count 1 and its
    // terminator make a valid text, but the unit 7 is left over.
    const Case cases[] = {
        {"a name", Units({3, 'A', 'b', 0}), name, true},
        {"a name of 64 units", fullName, name, true},
        {"a name over 64 units", longName, name, false},
        {"an unterminated name", Units({2, 'A', 'b'}), name, false},
        {"a name with a 0 inside", Units({3, 'A', 0, 0}), name, false},
        {"a text without even its terminator", Units({0}), name, false},
        {"a name longer than the body", Units({9, 'A', 0}), name, false},
        {"trailing bytes", Units({1, 0, 7}), name, false},
        {"16 bytes of data", std::vector<uint8_t>(17, 16), data, true},
        {"data over 16 bytes", std::vector<uint8_t>(18, 17), data, false},
        {"a payload past the frame", {5, 0, 0, 0, 1, 2}, payload, false},
        {"a payload over the limit", {0, 0, 0x20, 0}, payload, false},
        {"a short integer", {1, 2, 3}, [](CPlatNetReader& reader) { reader.U32(); }, false},
    };
    for (const Case& test : cases)
    {
        CPlatNetReader reader(test.body.data(), test.body.size());
        test.read(reader);
        // The read lambdas drop their results, so Complete alone gives the verdict: it must be
        // false after a failed read and also when bytes remain.
        EXPECT_EQ(reader.Complete(), test.good) << test.what;
    }
}

TEST(PlatNetWire, SessionDescriptionRoundTripsAndKeepsThePasswordOnlyWhenAsked)
{
    SPlatNetSessionDesc desc;
    desc.flags = PLATNET_SESSION_MIGRATEHOST;
    // The two ids differ in both position and value, so swapping them on the wire would fail the
    // comparisons below.
    desc.instance.bytes[3] = 9;
    desc.application.bytes[0] = 4;
    desc.maxPlayers = 4;
    desc.name = u"Room";
    desc.password = u"secret";
    desc.user = {1, 2, 3, 0xFFFFFFFF};
    for (bool withPassword : {true, false})
    {
        CPlatNetWriter writer(PLATNET_FRAME_SESSION_DESC);
        writer.Desc(desc, withPassword);
        std::vector<uint8_t> frame = writer.Finish();
        CPlatNetReader reader(frame.data() + PLATNET_FRAME_HEADER,
                              frame.size() - PLATNET_FRAME_HEADER);
        SPlatNetSessionDesc read = reader.Desc();
        // Checked first and as an assertion, because fields from a failed read are not worth
        // comparing.
        ASSERT_TRUE(reader.Complete());
        // The description was given only the migrate flag. The password flag is added in both
        // passes, so a reader learns that a password is set even when the password itself is left
        // out.
        EXPECT_EQ(read.flags, PLATNET_SESSION_MIGRATEHOST | PLATNET_SESSION_PASSWORD);
        EXPECT_EQ(read.instance, desc.instance);
        EXPECT_EQ(read.application, desc.application);
        EXPECT_EQ(read.maxPlayers, 4u);
        EXPECT_EQ(read.name, u"Room");
        EXPECT_EQ(read.password, withPassword ? u"secret" : u"");
        EXPECT_EQ(read.user, desc.user);
    }
}
} // namespace
