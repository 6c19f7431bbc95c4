// The session service's bytes from peers: a stream cut into frames, the same bytes as one
// datagram and as a system message, and every frame's body read field by field in the order
// the input's second part (after FUZZ_PART_SEPARATOR) spells out.

#include "fuzz/FuzzSupport.h"
#include "plat/PlatNetTypes.h"
#include "plat/PlatNetWire.h"

#include <string>
#include <vector>

namespace
{
// The cap bounds the work per body, since the same list of reads is run again for each good frame
// of the stream.
constexpr size_t kMostReads = 64;

// Expects a frame the wire code has accepted. Here size is what is left from bytes onward, not the
// whole stream, so a frame may end before it but not beyond it.
void CheckFrame(const uint8_t* bytes, size_t size, const SPlatNetFrame& frame)
{
    FuzzCheck(frame.frameSize <= size && frame.frameSize == PLATNET_FRAME_HEADER + frame.bodySize &&
                  frame.body == bytes + PLATNET_FRAME_HEADER &&
                  frame.bodySize <= PLATNET_MAX_FRAME_BODY,
              "a good frame's body lies outside its bytes");
}

// A byte of reads picks the next field by its value modulo 9: 'a' is 97, which gives 7 and reads a
// payload, while 8 falls to the default and reads a description. Reading stops at the first
// failure, at the cap or when the list runs out.
void ReadBody(const SPlatNetFrame& frame, const std::string& reads)
{
    CPlatNetReader reader(frame.body, frame.bodySize);
    for (size_t i = 0; i < reads.size() && i < kMostReads && !reader.Failed(); ++i)
    {
        // Without the cast a char above 127 could be negative, and its negative remainder would
        // land in the default case.
        switch (uint8_t(reads[i]) % 9)
        {
        case 0:
            reader.U8();
            break;
        case 1:
            reader.U16();
            break;
        case 2:
            reader.U32();
            break;
        case 3:
            reader.U64();
            break;
        case 4:
            reader.Guid();
            break;
        case 5:
            FuzzCheck(reader.Text(PLATNET_MAX_NAME_UNITS).size() <= PLATNET_MAX_NAME_UNITS,
                      "a text is longer than its bound");
            break;
        case 6:
            reader.Data();
            break;
        case 7:
        {
            uint32_t size = 0;
            const uint8_t* payload = reader.Payload(&size);
            // The pointer and size are judged just when the read succeeded; a payload then has to
            // point into the body itself.
            FuzzCheck(reader.Failed() ||
                          (payload >= frame.body && payload + size <= frame.body + frame.bodySize),
                      "a payload lies outside its body");
            break;
        }
        default:
            reader.Desc();
            break;
        }
    }
    // A reader that is neither failed nor complete is fine, as the list may stop before the body's
    // end; being both at once is the contradiction.
    FuzzCheck(!reader.Complete() || !reader.Failed(), "a failed read is complete");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // There are two parts whatever the input holds, so parts[1] exists. Without a separator it is
    // empty, and frames are checked but no field is read.
    const std::vector<std::string> parts = FuzzSplitInput(data, size, 2);
    // Exactly the stream's bytes, so reading past them is caught.
    const std::vector<uint8_t> stream(parts[0].begin(), parts[0].end());
    const std::string& reads = parts[1];

    SPlatNetSystemMessage message;
    PlatNetReadSystemMessage(stream.data(), uint32_t(stream.size()), &message);

    SPlatNetFrame frame;
    if (PlatNetCheckDatagram(stream.data(), stream.size(), &frame))
    {
        FuzzCheck(frame.frameSize == stream.size(), "a good datagram is not its frame exactly");
        CheckFrame(stream.data(), stream.size(), frame);
        ReadBody(frame, reads);
    }
    size_t at = 0;
    while (at < stream.size())
    {
        const uint8_t* bytes = stream.data() + at;
        // Anything but a good frame ends the walk, since there is no known size by which to step
        // over it.
        if (PlatNetCheckFrame(bytes, stream.size() - at, &frame) != PLATNET_FRAME_GOOD)
            break;
        CheckFrame(bytes, stream.size() - at, frame);
        ReadBody(frame, reads);
        // CheckFrame has shown that the frame holds a header and fits in the rest, so this moves
        // forward and does not pass the stream's end.
        at += frame.frameSize;
    }
    return 0;
}
