// The game's messages and records, as three parts of one input (cut at FUZZ_PART_SEPARATOR): a
// message with its 24-byte header, checked as received; a 68-byte move record, decoded and held
// to the host's checks of a client's record; and the setup's text form that saved games hold.
// The game-state text has a target of its own.

#include "fuzz/FuzzSupport.h"
#include "game/GameSetupText.h"
#include "game/NetworkMessages.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/MoveRelay.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
void CheckMessage(const std::string& part)
{
    // Exactly the message's bytes, so reading past them is caught.
    const std::vector<uint8_t> bytes(part.begin(), part.end());
    CCheckedNetMessage message;
    const char* reason = nullptr;
    if (!CheckReceivedNetMessage(bytes.data(), bytes.size(), &message, &reason))
        return;
    FuzzCheck(24 + uint64_t(message.m_header.m_length) + 3 <= bytes.size() &&
                  (message.m_header.m_length == 0 ||
                   (message.m_payload >= bytes.data() + 24 &&
                    message.m_payload + message.m_header.m_length <= bytes.data() + bytes.size())),
              "a checked message's payload lies outside its bytes");
    FuzzCheck(message.m_text.size() < kChatTextLimit, "a chat text is longer than its limit");
}

void CheckMoveRecord(const std::string& part)
{
    static const CGameRulesPtr rules(CreateStandardRulesB());
    if (part.size() != kMoveRecordSize)
        return;
    CMove record;
    if (!record.Decode(reinterpret_cast<const uint8_t*>(part.data())))
        return;
    FuzzCheck(std::memchr(record.m_word, 0, sizeof record.m_word) != nullptr,
              "a decoded word has no terminator");
    uint8_t encoded[kMoveRecordSize];
    record.Encode(encoded);
    CMove again;
    FuzzCheck(again.Decode(encoded), "a decoded record does not decode once encoded");
    CGameState game;
    game.Init(rules.get(), 2);
    for (const int32_t seat : {0, 1})
        IsAcceptableClientRecord(record, game, CClientRecordCheck{seat, seat == 1});
    CheckPeerChallenge(record, game, 0);
}

// Everything of a setup but the names, which lose a CR that ends them each time they are read.
std::string Figures(const CSetupText& text)
{
    const CGameSetup& setup = text.m_setup;
    std::string figures =
        std::to_string(setup.m_mode) + ' ' + std::to_string(setup.m_lesson) + ' ' +
        std::to_string(setup.m_playerCount) + ' ' + std::to_string(setup.m_firstLocalHuman) + ' ' +
        std::to_string(setup.m_hostNode) + ' ' + std::to_string(setup.m_localNode);
    for (const uint8_t value : text.m_options.m_switches)
        figures += value ? '1' : '0';
    figures += text.m_options.m_customDictionaryFile;
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        figures += ' ' + std::to_string(setup.m_seats[seat].m_kind) + ' ' +
                   std::to_string(setup.m_seats[seat].m_tileCount) + ' ' +
                   std::to_string(setup.m_seats[seat].m_strength) + ' ' +
                   std::to_string(setup.m_seats[seat].m_node) + ' ' +
                   std::to_string(text.m_clocks[seat]);
    return figures;
}

void CheckSetupText(const std::string& part)
{
    std::istringstream in(part);
    CSetupText text;
    if (!ReadSetupText(in, &text))
        return;
    std::ostringstream written;
    WriteSetupText(written, text);
    std::istringstream again(written.str());
    CSetupText reread;
    FuzzCheck(ReadSetupText(again, &reread), "a setup text does not read back as written");
    FuzzCheck(Figures(reread) == Figures(text), "a setup text reads back otherwise");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = FuzzSplitInput(data, size, 3);
    CheckMessage(parts[0]);
    CheckMoveRecord(parts[1]);
    CheckSetupText(parts[2]);
    return 0;
}
