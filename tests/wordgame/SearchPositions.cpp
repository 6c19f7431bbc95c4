/*
 * Stores search positions as labelled text and asks a computer player for its move in them. The
 * writer and the reader must agree on the order of a record: position line, saved game, racks,
 * static move, searched move. Moves are kept and compared as text, so the stored lines must match
 * what MoveText gives.
 */
#include "tests/wordgame/SearchPositions.h"

#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/Move.h"

#include <istream>
#include <ostream>

namespace
{
bool ReadLabelledLine(std::istream& in, const char* label, std::string* value)
{
    std::string token;
    // The move is the whole rest of the line, so it may contain spaces; only the blanks before it
    // are dropped.
    if (!(in >> token) || token != label)
        return false;
    in >> std::ws;
    return static_cast<bool>(std::getline(in, *value));
}
} // namespace

std::string MoveText(const CMove& move)
{
    char text[256];
    return FormatMove(text, move, false);
}

std::string SearchPositionMove(const CGameState& game, CGameRules* rules, const std::string& search,
                               bool on, int32_t iterations, EOrvexStrategy* strategy)
{
    const bool simulation = search == "simulation";
    auto player = SearchingPlayer(game, rules, false, true, simulation);
    COrvexSearchLimits limits{iterations, 0};
    // Only the named search follows the on flag; the other stays enabled. With "simulation" and on
    // false, m_lookAhead is true and m_simulation false.
    limits.m_lookAhead = on || simulation;
    limits.m_simulation = on || !simulation;
    player->SetSearchLimits(limits);
    CMove move;
    player->Think(&move, nullptr, nullptr, 1);
    *strategy = player->GetLastStrategy();
    return MoveText(move);
}

std::vector<CMove> StaticCandidates(const CGameState& game, CGameRules* rules)
{
    auto player = SearchingPlayer(game, rules, false, true, false);
    COrvexSearchLimits limits;
    limits.m_lookAhead = false;
    player->SetSearchLimits(limits);
    std::vector<CMove> list(10);
    // Think returns how many of the ten slots it filled, and the rest are cut off.
    list.resize(static_cast<size_t>(
        player->Think(list.data(), nullptr, nullptr, static_cast<int32_t>(list.size()))));
    return list;
}

void WriteSearchPosition(std::ostream& out, const CSearchPosition& position)
{
    out << "position " << position.m_search << " " << position.m_name << "\n";
    position.m_game.Save(out);
    out << "racks";
    for (int32_t seat = 0; seat < 2; ++seat)
    {
        const char* rack = position.m_game.GetRack(seat);
        // An empty rack needs a mark, since the reader splits on blanks and would take the next
        // word for it.
        out << " " << (rack[0] ? rack : "-");
    }
    out << "\n";
    out << "static " << position.m_staticMove << "\n";
    out << "searched " << position.m_searchedMove << "\n";
}

bool ReadSearchPositions(std::istream& in, CGameRules* rules,
                         std::vector<CSearchPosition>* positions)
{
    positions->clear();
    std::string token;
    while (in >> token)
    {
        if (token[0] == '#')
        {
            std::getline(in, token);
            continue;
        }
        CSearchPosition position;
        std::string racks[2];
        position.m_game.Init(rules, 2);
        // The reads run in file order and stop at the first mismatch; records completed before it
        // stay in the list.
        if (token != "position" || !(in >> position.m_search >> position.m_name) ||
            !position.m_game.Load(in) || !(in >> token) || token != "racks" ||
            !(in >> racks[0] >> racks[1]) ||
            !ReadLabelledLine(in, "static", &position.m_staticMove) ||
            !ReadLabelledLine(in, "searched", &position.m_searchedMove))
            return false;
        for (int32_t seat = 0; seat < 2; ++seat)
            position.m_game.SetRack(seat, racks[seat] == "-" ? "" : racks[seat].c_str());
        positions->push_back(std::move(position));
    }
    return true;
}
