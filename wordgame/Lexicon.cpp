#include "wordgame/Lexicon.h"

#include "wordgame/CriticalSection.h"
#include "wordgame/FileLoader.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/LexiconNode.h"
#include "wordgame/LexiconSteps.h"
#include "wordgame/RegistryValue.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
void DebugMessage(const char* place, const std::string& text)
{
    std::fprintf(stderr, "%s - %s\n", place, text.c_str());
}

uint8_t* BufferOf(uint32_t* graph)
{
    return reinterpret_cast<uint8_t*>(graph) - sizeof(uint32_t);
}

const uint8_t* BufferOf(const uint32_t* graph)
{
    return reinterpret_cast<const uint8_t*>(graph) - sizeof(uint32_t);
}

// Whether a walk from the root can come back to a list it is in: words would have no end.
bool HasCycle(const uint32_t* graph, uint32_t count, uint32_t root)
{
    enum : uint8_t
    {
        UNSEEN,
        OPEN,
        DONE
    };
    struct Frame
    {
        uint32_t list;
        uint32_t next;
    };
    std::vector<uint8_t> state(count, UNSEEN);
    std::vector<Frame> stack{{root, root}};
    state[root] = OPEN;
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == 0)
        {
            state[frame.list] = DONE;
            stack.pop_back();
            continue;
        }
        const uint32_t node = graph[frame.next];
        frame.next = LexiconNodeIsLast(node) ? 0 : frame.next + 1;
        const uint32_t child = LexiconNodeChild(node);
        if (child == 0 || state[child] == DONE)
            continue;
        if (state[child] == OPEN)
            return true;
        state[child] = OPEN;
        stack.push_back({child, child});
    }
    return false;
}

// Everything a walk relies on, checked once so that lookups need no bounds checks: every child
// index lies inside the graph, the last node ends a list (so every list ends inside the graph),
// letters are a-z (they index tile counts and letter masks), lists strictly ascend (so no list
// holds more than 26 nodes) and no walk goes round in a circle. Null when the graph is sound,
// else what is wrong.
const char* FindStructureFault(const uint32_t* graph, uint32_t count)
{
    if (count < 2)
        return "holds no word";
    if (!LexiconNodeIsLast(graph[count - 1]))
        return "ends inside a sibling list";
    for (uint32_t i = 1; i < count; ++i)
    {
        const uint32_t node = graph[i];
        const char letter = LexiconNodeLetter(node);
        if (letter < 'a' || letter > 'z')
            return "holds a letter outside a-z";
        if (LexiconNodeChild(node) >= count)
            return "holds a child index beyond its end";
        if (!LexiconNodeIsLast(node) && i + 1 < count && letter >= LexiconNodeLetter(graph[i + 1]))
            return "holds a sibling list out of letter order";
    }
    const uint32_t root = FindLexiconRoot(graph);
    if (root == 0)
        return "has no root list";
    if (HasCycle(graph, count, root))
        return "holds a cycle";
    return nullptr;
}

// The tile q leads straight to what followed qu; a q that no u followed becomes a dead end.
void ReadQAsQu(uint32_t* graph, uint32_t count)
{
    for (uint32_t i = count - 1; i >= 1; --i)
    {
        const uint32_t node = graph[i];
        if (LexiconNodeLetter(node) != 'q')
            continue;
        uint32_t next = 0;
        for (uint32_t child = LexiconNodeChild(node); child != 0; ++child)
        {
            if (LexiconNodeLetter(graph[child]) == 'u')
            {
                next = LexiconNodeChild(graph[child]);
                break;
            }
            if (LexiconNodeIsLast(graph[child]))
                break;
        }
        graph[i] = MakeLexiconNode('q', false, LexiconNodeIsLast(node), next);
    }
}

// After the nodes the buffer holds the number of steps, then the steps (LexiconSteps), 8-aligned.
size_t StepsOffset(uint32_t count)
{
    const size_t afterCount = sizeof(uint32_t) * (2 + size_t{count});
    return (afterCount + alignof(CLexiconStep) - 1) / alignof(CLexiconStep) * alignof(CLexiconStep);
}

// Frees the buffer and gives null when it cannot grow or its lists overlap past the steps' bound.
uint32_t* AddSteps(uint32_t* graph)
{
    const uint32_t count = LexiconNodeCount(graph);
    // Sound files hold each node in one list; tails shared between lists may take more steps.
    const CLexiconStepLayout layout(graph, count, FindLexiconRoot(graph), 4 * uint64_t{count} + 1);
    if (layout.StepCount() == 0)
    {
        DebugMessage("LoadLexiconFile", "the word graph's lists overlap too much to be walked");
        std::free(BufferOf(graph));
        return nullptr;
    }
    const size_t offset = StepsOffset(count);
    auto* grown = static_cast<uint8_t*>(
        std::realloc(BufferOf(graph), offset + sizeof(CLexiconStep) * layout.StepCount()));
    if (!grown)
    {
        DebugMessage("LoadLexiconFile", "no memory for the walk's steps");
        std::free(BufferOf(graph));
        return nullptr;
    }
    graph = reinterpret_cast<uint32_t*>(grown + sizeof(uint32_t));
    layout.Write(graph, reinterpret_cast<CLexiconStep*>(grown + offset));
    graph[count] = layout.StepCount();
    return graph;
}

enum ELexiconSlot
{
    LEXICON_COMMON,
    LEXICON_COMMON_QU,
    LEXICON_FULL,
    LEXICON_FULL_QU,
    LEXICON_SLOTS
};

// The program's four graphs, each loaded at its first request. Cursors are opened from several
// threads, so a request holds the lock while it looks at and fills its slot.
class CLexiconTable
{
public:
    CLexiconTable() = default;
    CLexiconTable(const CLexiconTable&) = delete;
    CLexiconTable& operator=(const CLexiconTable&) = delete;
    ~CLexiconTable() { Release(); }

    const uint32_t* Get(ELexiconSlot slot, const char* fileName, bool qAsQu)
    {
        std::lock_guard hold(m_lock);
        if (!m_graphs[slot])
        {
            std::string path;
            if (GetLexiconFilePath(fileName, &path))
                m_graphs[slot] = LoadLexiconFile(path.c_str(), qAsQu);
            else
                DebugMessage("OpenLexicon", std::string("no installation path for ") + fileName);
        }
        return m_graphs[slot];
    }

    void Release()
    {
        std::lock_guard hold(m_lock);
        for (uint32_t*& graph : m_graphs)
        {
            FreeLexiconFile(graph);
            graph = nullptr;
        }
    }

private:
    CCriticalSection m_lock;
    uint32_t* m_graphs[LEXICON_SLOTS] = {};
};

CLexiconTable& Table()
{
    static CLexiconTable table;
    return table;
}

CLexiconCursor* OpenLexicon(ELexiconSlot plain, int32_t variant, const char* fileName)
{
    const bool qAsQu = variant == kLexiconQAsQu;
    const ELexiconSlot slot = static_cast<ELexiconSlot>(plain + (qAsQu ? 1 : 0));
    auto* cursor = new CLexiconCursor();
    cursor->Attach(Table().Get(slot, fileName, qAsQu));
    return cursor;
}
} // namespace

CLexiconCursor* OpenFullLexicon(int32_t variant)
{
    return OpenLexicon(LEXICON_FULL, variant, "NAList.daw");
}

CLexiconCursor* OpenCommonLexicon(int32_t variant)
{
    return OpenLexicon(LEXICON_COMMON, variant, "common.daw");
}

void ReleaseLexiconTable()
{
    Table().Release();
}

namespace
{
uint32_t* ReadCheckedGraph(const char* path)
{
    uint8_t* buffer = LoadFileToMemory(path);
    if (!buffer)
    {
        DebugMessage("ReadLexiconFile", std::string(path ? path : "") + ": cannot be read");
        return nullptr;
    }
    const uint32_t size = LoadedFileSize(buffer);
    if (size % sizeof(uint32_t) != 0)
    {
        DebugMessage("ReadLexiconFile", std::string(path) + ": size " + std::to_string(size) +
                                            " is not a multiple of 4");
        std::free(buffer);
        return nullptr;
    }
    // The buffer comes from malloc, so the nodes after the size word are 4-aligned.
    auto* graph = reinterpret_cast<uint32_t*>(buffer + sizeof(uint32_t));
    const uint32_t count = size / sizeof(uint32_t);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* bytes = buffer + sizeof(uint32_t) * (i + 1);
        graph[i] = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                   uint32_t{bytes[3]};
    }
    if (const char* fault = FindStructureFault(graph, count))
    {
        DebugMessage("ReadLexiconFile", std::string(path) + ": " + fault);
        std::free(buffer);
        return nullptr;
    }
    return graph;
}
} // namespace

uint32_t* LoadLexiconFile(const char* path, bool qAsQu)
{
    uint32_t* graph = ReadCheckedGraph(path);
    if (graph && qAsQu)
        ReadQAsQu(graph, LexiconNodeCount(graph));
    return graph ? AddSteps(graph) : nullptr;
}

uint32_t* ReadLexiconFile(const char* path)
{
    return LoadLexiconFile(path, false);
}

namespace
{
std::atomic<LexiconFreeHook> g_freeHook{nullptr};
} // namespace

void SetLexiconFreeHook(LexiconFreeHook hook)
{
    g_freeHook = hook;
}

void FreeLexiconFile(uint32_t* graph)
{
    if (!graph)
        return;
    if (const LexiconFreeHook hook = g_freeHook)
        hook(graph);
    std::free(BufferOf(graph));
}

uint32_t LexiconNodeCount(const uint32_t* graph)
{
    if (!graph)
        return 0;
    uint32_t size;
    std::memcpy(&size, reinterpret_cast<const uint8_t*>(graph) - sizeof size, sizeof size);
    return size / sizeof(uint32_t);
}

const CLexiconStep* LexiconSteps(const uint32_t* graph)
{
    return graph ? reinterpret_cast<const CLexiconStep*>(BufferOf(graph) +
                                                         StepsOffset(LexiconNodeCount(graph)))
                 : nullptr;
}

uint32_t LexiconStepCount(const uint32_t* graph)
{
    return graph ? graph[LexiconNodeCount(graph)] : 0;
}

uint32_t FindLexiconRoot(const uint32_t* graph)
{
    const uint32_t count = LexiconNodeCount(graph);
    for (uint32_t i = count >= 2 ? count - 2 : 0; i >= 1; --i)
    {
        if (LexiconNodeLetter(graph[i]) == 'a')
            return i;
    }
    return 0;
}
