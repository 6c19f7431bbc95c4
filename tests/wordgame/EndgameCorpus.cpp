/*
 * Saves solved endgames as text and reads them back. The reader expects the same keywords and
 * field order that the writer puts out, so the two must change together. The fingerprint stored
 * with a case can be compared with one computed from freshly generated moves.
 */
#include "tests/wordgame/EndgameCorpus.h"

#include "wordgame/Hash64.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

bool CEndgameCase::ValueOf(const CMove& move, int32_t* value) const
{
    for (const auto& [listed, listedValue] : m_moves)
    {
        if (listed.IsSameMove(move))
        {
            *value = listedValue;
            return true;
        }
    }
    // The caller's value is left untouched here.
    return false;
}

uint64_t FingerprintMoves(const std::vector<CMove>& moves)
{
    std::vector<std::string> texts;
    for (const CMove& move : moves)
    {
        char text[kMoveTextSize];
        texts.push_back(FormatMove(text, move, false));
    }
    // Sorting makes the result independent of the order in which the moves were generated.
    std::sort(texts.begin(), texts.end());
    std::string all;
    // The line break keeps neighbouring texts apart: "ab", "c" and "a", "bc" would otherwise join
    // alike.
    for (const std::string& text : texts)
        all += text + "\n";
    return Hash64(all.data(), all.size(), 3);
}

void WriteEndgameCase(std::ostream& out, const CEndgameCase& endgame)
{
    // The name is read back as one token, so it must contain no whitespace.
    out << "endgame " << endgame.m_name << "\n";
    endgame.m_game.Save(out);
    out << "legal " << endgame.m_legalMoves << " " << endgame.m_fingerprint << "\n";
    out << "value " << endgame.m_value << " window " << endgame.m_window << "\n";
    out << "moves " << endgame.m_moves.size() << "\n";
    for (const auto& [move, value] : endgame.m_moves)
    {
        out << value << " ";
        move.Write(out);
        out << "\n";
    }
}

namespace
{
bool Expect(std::istream& in, const char* word)
{
    std::string token;
    return static_cast<bool>(in >> token) && token == word;
}
} // namespace

// Old contents of the list are dropped first; on failure the cases completed before the damage
// stay in it.
bool ReadEndgameCorpus(std::istream& in, CGameRules* rules, std::vector<CEndgameCase>* cases)
{
    cases->clear();
    std::string token;
    while (in >> token)
    {
        if (token[0] == '#')
        {
            // Skips the rest of the comment line, which is recognised only between cases.
            std::getline(in, token);
            continue;
        }
        if (token != "endgame")
            return false;
        CEndgameCase endgame;
        size_t count = 0;
        endgame.m_game.Init(rules, 2);
        if (!(in >> endgame.m_name) || !endgame.m_game.Load(in) || !Expect(in, "legal") ||
            !(in >> endgame.m_legalMoves >> endgame.m_fingerprint) || !Expect(in, "value") ||
            !(in >> endgame.m_value) || !Expect(in, "window") || !(in >> endgame.m_window) ||
            !Expect(in, "moves") || !(in >> count))
            return false;
        for (size_t index = 0; index < count; ++index)
        {
            int32_t value = 0;
            CMove move;
            if (!(in >> value) || !move.Read(in))
                return false;
            endgame.m_moves.emplace_back(move, value);
        }
        cases->push_back(std::move(endgame));
    }
    return true;
}
