/*
 * Turns a strictly ascending list of lowercase words into an array of 32-bit nodes in which equal
 * endings are stored once, and that array into file bytes. BuildWordGraph checks each word against
 * the one before and hands both to the assembler, which keeps only the states along the latest
 * word open. A list gets its index when it is stored, so children have to be stored before the
 * lists that point at them, and the root list comes last.
 */
#include "tools/mkdaw/WordGraphBuilder.h"

#include "wordgame/LexiconNode.h"

#include <fstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace
{
struct Edge
{
    char letter;
    bool endsWord;
    uint32_t child;
};

// Sorted input lets us build the graph in one pass: the states along the previous word stay open,
// and a state is frozen (registered) once no later word can add to it. Children are frozen
// before their parents, so two states with equal edges have equal endings and share one list.
class CGraphAssembler
{
public:
    // The dummy takes index 0, which frees that index to mean "no children". The one open state is
    // the root, and it stays open until Finish.
    CGraphAssembler() : m_nodes(1, 0u), m_open(1) {}

    void Add(std::string_view word, std::string_view previous)
    {
        size_t common = 0;
        while (common < word.size() && common < previous.size() && word[common] == previous[common])
            ++common;
        // With "cart" open and "cat" next, common is 2: the states after "cart" and "car" are
        // frozen, those of the root, "c" and "ca" stay open, and "t" joins the list of "ca".
        FreezeDownTo(common);
        for (size_t i = common; i < word.size(); ++i)
        {
            // The child stays 0 until the state below is frozen. A prefix sorts before its
            // extensions, so "cart" finds the "r" of "car" already marked as a word end and no
            // existing edge needs changing.
            m_open.back().push_back({word[i], i + 1 == word.size(), 0});
            m_open.emplace_back();
        }
    }

    std::vector<uint32_t> Finish()
    {
        FreezeDownTo(0);
        const std::vector<Edge>& root = m_open.front();
        size_t next = 0;
        // The root list bypasses Register, so it is never shared and holds all 26 letters. A
        // letter that starts no word gets a node with no word end and child 0. One pass suffices
        // because the root's edges are already in ascending order.
        for (char letter = 'a'; letter <= 'z'; ++letter)
        {
            Edge edge{letter, false, 0};
            if (next < root.size() && root[next].letter == letter)
                edge = root[next++];
            Append(MakeLexiconNode(letter, edge.endsWord, letter == 'z', edge.child));
        }
        return std::move(m_nodes);
    }

private:
    void FreezeDownTo(size_t depth)
    {
        while (m_open.size() > depth + 1)
        {
            const uint32_t list = Register(m_open.back());
            m_open.pop_back();
            // New edges go only to the back of a list, so the parent's last edge is the one that
            // led to the state just closed.
            m_open.back().back().child = list;
        }
    }

    uint32_t Register(const std::vector<Edge>& edges)
    {
        if (edges.empty())
            return 0;
        std::string key;
        for (size_t i = 0; i < edges.size(); ++i)
        {
            const uint32_t node = MakeLexiconNode(edges[i].letter, edges[i].endsWord,
                                                  i + 1 == edges.size(), edges[i].child);
            // The children's indexes are final by now, so equal bytes mean equal lists all the way
            // down. The key is in the host's byte order, which does no harm because it is read
            // back in the same way.
            key.append(reinterpret_cast<const char*>(&node), sizeof node);
        }
        // The index offered is where the list will start if it is new; for a known list
        // try_emplace keeps the old index and nothing is appended.
        const auto [found, added] = m_lists.try_emplace(key, static_cast<uint32_t>(m_nodes.size()));
        if (added)
        {
            for (size_t i = 0; i < key.size(); i += sizeof(uint32_t))
            {
                uint32_t node;
                key.copy(reinterpret_cast<char*>(&node), sizeof node, i);
                Append(node);
            }
        }
        return found->second;
    }

    void Append(uint32_t node)
    {
        if (m_nodes.size() >= kLexiconMaxNodes)
            throw std::length_error("word graph too large for 22-bit child indexes");
        m_nodes.push_back(node);
    }

    std::vector<uint32_t> m_nodes;
    std::vector<std::vector<Edge>> m_open;
    std::unordered_map<std::string, uint32_t> m_lists;
};

void CheckWord(std::string_view word, std::string_view previous, bool first)
{
    if (word.empty() || word.size() > kWordGraphMaxWordLength)
        throw std::invalid_argument("word of unsupported length: \"" + std::string(word) + "\"");
    for (char c : word)
    {
        if (c < 'a' || c > 'z')
            throw std::invalid_argument("word with a character outside a-z: \"" +
                                        std::string(word) + "\"");
    }
    if (!first && word <= previous)
        throw std::invalid_argument("word list not strictly ascending at \"" + std::string(word) +
                                    "\"");
}
} // namespace

std::vector<uint32_t> BuildWordGraph(const std::vector<std::string>& words)
{
    CGraphAssembler assembler;
    // A view into words, which outlives the loop, so no word is copied.
    std::string_view previous;
    for (size_t i = 0; i < words.size(); ++i)
    {
        CheckWord(words[i], previous, i == 0);
        assembler.Add(words[i], previous);
        previous = words[i];
    }
    return assembler.Finish();
}

std::vector<uint8_t> WordGraphFileBytes(const std::vector<uint32_t>& nodes)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(nodes.size() * 4);
    for (uint32_t node : nodes)
    {
        // Shifting fixes the byte order whatever the host's: 0x01020304 is written as 01 02 03 04.
        bytes.push_back(static_cast<uint8_t>(node >> 24));
        bytes.push_back(static_cast<uint8_t>(node >> 16));
        bytes.push_back(static_cast<uint8_t>(node >> 8));
        bytes.push_back(static_cast<uint8_t>(node));
    }
    return bytes;
}

std::vector<std::string> ReadWordList(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line))
    {
        // A list with CRLF line ends may keep its '\r', which CheckWord would reject; a line of
        // '\r' alone becomes empty and is skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            words.push_back(line);
    }
    // The loop ends on a read error as well as at the end of the file; bad() tells the two apart,
    // so a list cut short is not taken for a whole one.
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return words;
}
