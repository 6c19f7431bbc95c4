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
    std::sort(texts.begin(), texts.end());
    std::string all;
    for (const std::string& text : texts)
        all += text + "\n";
    return Hash64(all.data(), all.size(), 3);
}

// The racks are written apart from the game: a case may deal them afresh between the two
// seats after the game's own moves.
void WriteEndgameCase(std::ostream& out, const CEndgameCase& endgame)
{
    out << "endgame " << endgame.m_name << "\n";
    endgame.m_game.Save(out);
    out << "racks";
    for (int32_t seat = 0; seat < 2; ++seat)
    {
        const char* rack = endgame.m_game.GetRack(seat);
        out << " " << (rack[0] ? rack : "-");
    }
    out << "\n";
    out << "legal " << endgame.m_legalMoves << " " << endgame.m_fingerprint << "\n";
    out << "value " << endgame.m_value << " window " << endgame.m_window << "\n";
    out << "moves " << endgame.m_moves.size() << "\n";
    for (const auto& [move, value] : endgame.m_moves)
    {
        out << value << " " << int32_t{move.m_emptiesRack} << " "
            << (move.IsPlacement() ? move.m_word : "-") << " " << int32_t{move.m_line} << " "
            << int32_t{move.m_start} << " " << int32_t{move.m_across} << " "
            << int32_t{move.m_blank1} << " " << int32_t{move.m_blank2} << "\n";
    }
}

namespace
{
bool Expect(std::istream& in, const char* word)
{
    std::string token;
    return static_cast<bool>(in >> token) && token == word;
}

bool ReadMove(std::istream& in, CMove* move, int32_t* value)
{
    int32_t out = 0;
    std::string word;
    int32_t line = 0;
    int32_t start = 0;
    int32_t across = 0;
    int32_t blank1 = 0;
    int32_t blank2 = 0;
    if (!(in >> *value >> out >> word >> line >> start >> across >> blank1 >> blank2) ||
        word.size() >= kMoveWordSize)
        return false;
    if (word == "-")
        *move = CMove("");
    else
        move->Set(word.c_str(), line, start, across != 0, blank1, blank2, out != 0,
                  static_cast<uint8_t>(word.size()));
    return true;
}
} // namespace

bool ReadEndgameCorpus(std::istream& in, CGameRules* rules, std::vector<CEndgameCase>* cases)
{
    cases->clear();
    std::string token;
    while (in >> token)
    {
        if (token[0] == '#')
        {
            std::getline(in, token);
            continue;
        }
        if (token != "endgame")
            return false;
        CEndgameCase endgame;
        size_t count = 0;
        std::string racks[2];
        endgame.m_game.Init(rules, 2);
        if (!(in >> endgame.m_name) || !endgame.m_game.Load(in) || !Expect(in, "racks") ||
            !(in >> racks[0] >> racks[1]) || !Expect(in, "legal") ||
            !(in >> endgame.m_legalMoves >> endgame.m_fingerprint) || !Expect(in, "value") ||
            !(in >> endgame.m_value) || !Expect(in, "window") || !(in >> endgame.m_window) ||
            !Expect(in, "moves") || !(in >> count))
            return false;
        for (int32_t seat = 0; seat < 2; ++seat)
            endgame.m_game.SetRack(seat, racks[seat] == "-" ? "" : racks[seat].c_str());
        for (size_t index = 0; index < count; ++index)
        {
            int32_t value = 0;
            CMove move;
            if (!ReadMove(in, &move, &value))
                return false;
            endgame.m_moves.emplace_back(move, value);
        }
        cases->push_back(std::move(endgame));
    }
    return true;
}
