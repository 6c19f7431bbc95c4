#pragma once

#include "wordgame/GameRules.h"
#include "wordgame/RackEvaluator.h"

#include <fstream>
#include <sstream>
#include <string>

// The standard rules of a two-player game, deleted with the holder.
class CRulesHolder
{
public:
    CRulesHolder() : m_rules(CreateStandardRulesB()) {}
    ~CRulesHolder() { DeleteGameRules(m_rules); }
    CRulesHolder(const CRulesHolder&) = delete;
    CRulesHolder& operator=(const CRulesHolder&) = delete;

    CGameRules* get() const { return m_rules; }

private:
    CGameRules* m_rules;
};

// The committed rack table of the standard game, without the lines that say how it was made.
inline bool LoadShippedRackTable(CRackEvaluator* evaluator)
{
    std::ifstream in(LEXAVANT_SOURCE_DIR "/data/rack/LxvNA.rck");
    if (!in)
        return false;
    std::string table;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] != '#')
            table += line + '\n';
    }
    std::istringstream text(table);
    evaluator->ReadRackTable(text);
    return true;
}
