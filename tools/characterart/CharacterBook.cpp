/*
 * Turns a character's text description into checked figure, set and clip data, and builds the
 * clips' file names. The constructor reads the sections once, takes the single figure, then the
 * background sets in numeric order, then the clip sections in file order, which becomes the order
 * of the clip list. ReadFigure and ReadClips each turn one section into a struct; the constructor
 * adds the checks that need several sections, such as repeats, totals and absent emotions. A fault
 * ends construction with an exception.
 */
#include "tools/characterart/CharacterBook.h"

#include "tools/characterart/CharacterBlips.h"
#include "tools/characterart/CharacterMotions.h"

#include <stdexcept>

namespace
{
const CDescriptionSchema s_schema = {
    {"figure",
     {"face", "edge", "ink", "mouth", "tongue", "cheek", "eye", "star", "drop", "anger", "value",
      "font", "value-size", "width", "height", "tile-set", "idle-frames"}},
    {"set", {"backdrop", "frame"}},
    {"clips", {"emotion", "motions", "blips"}},
};

// The emotions in the game's numbering, with the clip counts its reactions address: exactly
// that many, or at least one (0).
const struct
{
    // The first row must stay the idle one: the constructor compares the first clips section with
    // s_emotions[0].
    const char* tag;
    size_t exactly;
} s_emotions[] = {
    {"ORVEX_EMOTION_IDLE", 0},     {"ORVEX_EMOTION_ENCOURAGING", 10},
    {"ORVEX_EMOTION_SPEED_UP", 0}, {"ORVEX_EMOTION_MOCKING", 0},
    {"ORVEX_EMOTION_SCORING", 13}, {"ORVEX_EMOTION_VICTORY", 0},
    {"ORVEX_EMOTION_DEFEAT", 0},   {"ORVEX_EMOTION_OPENING_SEQUENCE", 0},
    {"ORVEX_EMOTION_LETTER", 26},  {"ORVEX_EMOTION_ANGRY", 0},
};

CCharacterFigure ReadFigure(const CDescriptionSection& s)
{
    CCharacterFigure f;
    f.face = s.Colour("face");
    f.edge = s.Colour("edge");
    f.ink = s.Colour("ink");
    f.mouth = s.Colour("mouth");
    f.tongue = s.Colour("tongue");
    f.cheek = s.Colour("cheek");
    f.eye = s.Colour("eye");
    f.star = s.Colour("star");
    f.drop = s.Colour("drop");
    f.anger = s.Colour("anger");
    f.value = s.Text("value");
    if (f.value.size() > 2)
        s.Fail("'value' is a tile's number, one or two digits");
    f.font = s.Text("font");
    f.valueSize = s.Number("value-size", 4, 20);
    f.width = s.Number("width", 40, 80);
    f.height = s.Number("height", 40, 70);
    f.tileSet = s.Text("tile-set");
    f.idleFrames = int32_t(s.Number("idle-frames", 4, 40));
    return f;
}

CCharacterEmotion ReadClips(const CDescriptionSection& s)
{
    // Two forms end in the same list: the word "letters" expands to 26 clips sharing one blip, and
    // anything else is a list of motions paired by index with the blips.
    CCharacterEmotion emotion{s.Text("emotion"), {}};
    const size_t motions = s.Count("motions"), blips = s.Count("blips");
    if (s.Text("motions") == "letters")
    {
        if (motions != 1 || blips != 1)
            s.Fail("'motions letters' takes one blip for all the letters");
        // With a section named "Letter", 'a' gives the file "LetterA" and the pose letter 'a'. The
        // pose keeps lower case because the figure subtracts 'a' to get the tile's index.
        for (char letter = 'a'; letter <= 'z'; ++letter)
            emotion.clips.push_back({s.Name() + std::string(1, char(letter - 'a' + 'A')), "letter",
                                     s.Text("blips"), letter});
    }
    else
    {
        if (blips != motions)
            s.Fail(std::to_string(motions) + " motions but " + std::to_string(blips) + " blips");
        for (size_t i = 0; i < motions; ++i)
        {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            emotion.clips.push_back({s.Name() + number, s.Text("motions", i), s.Text("blips", i)});
        }
    }
    // Motions are checked while the section is at hand: CharacterMotionFrames and
    // CharacterMotionPose would throw a plain std::out_of_range later, with no file or line.
    for (const CCharacterClip& clip : emotion.clips)
    {
        if (!IsCharacterMotion(clip.motion))
            s.Fail("unknown motion '" + clip.motion + "'");
        if (!IsCharacterBlip(clip.blip))
            s.Fail("unknown blip '" + clip.blip + "'");
    }
    return emotion;
}
} // namespace

CCharacterBook::CCharacterBook(const std::string& characterFile, const std::string& artFolder)
    : m_art(artFolder)
{
    const std::vector<CDescriptionSection> sections = ReadDescription(characterFile, s_schema);
    const CDescriptionSection* figure = nullptr;
    for (const CDescriptionSection& s : sections)
        if (s.Kind() == "figure")
        {
            if (figure)
                s.Fail("a second figure");
            figure = &s;
        }
    if (!figure)
        throw std::runtime_error(characterFile + ": no figure");
    m_figure = ReadFigure(*figure);
    m_art.Section("tiles", m_figure.tileSet);
    // The length is tested first, so Name()[0] is read only from a one-character name. "6" passes,
    // "7" is past the last set and "03" is too long.
    for (const CDescriptionSection& s : sections)
        if (s.Kind() == "set" &&
            (s.Name().size() != 1 || s.Name()[0] < '0' || s.Name()[0] >= '0' + CHARACTER_SETS))
            s.Fail("the sets are 0 to " + std::to_string(CHARACTER_SETS - 1));
    // Looked up by number, so m_sets[3] is set 3 even if the file lists the sets in another order;
    // Set() relies on this when it indexes.
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
    {
        const CDescriptionSection& s = FindDescriptionSection(sections, "set", std::to_string(set));
        // The frame is a pointer to a material got from m_art, so the book has to keep m_art as
        // long as m_sets.
        m_sets.push_back(
            {s.Colour("backdrop", 0), s.Colour("backdrop", 1), &m_art.Material(s, "frame")});
    }
    const CDescriptionSection* last = nullptr;
    for (const CDescriptionSection& s : sections)
    {
        if (s.Kind() != "clips")
            continue;
        CCharacterEmotion emotion = ReadClips(s);
        bool known = false;
        for (const auto& e : s_emotions)
            if (emotion.tag == e.tag)
            {
                known = true;
                if (e.exactly && emotion.clips.size() != e.exactly)
                    s.Fail(emotion.tag + " needs " + std::to_string(e.exactly) + " clips");
            }
        if (!known)
            s.Fail("unknown emotion '" + emotion.tag + "'");
        for (const CCharacterEmotion& other : m_emotions)
            if (other.tag == emotion.tag)
                s.Fail(emotion.tag + " given twice");
        // m_emotions is empty only for the first clips section, so this tests that one alone.
        if (m_emotions.empty() && emotion.tag != s_emotions[0].tag)
            s.Fail("the idle clips come first: the first clip plays on a new background");
        m_emotions.push_back(std::move(emotion));
        last = &s;
    }
    size_t clips = 0;
    for (const CCharacterEmotion& emotion : m_emotions)
        clips += emotion.clips.size();
    // The limit covers all emotions together. The fixed counts 10, 13 and 26 take 49, which leaves
    // 51 of the 100 for the other seven emotions. The error names the last clips section; without
    // any, last is null and the loop below reports the lack.
    if (last && clips > size_t(CHARACTER_MAX_CLIPS))
        last->Fail(std::to_string(clips) + " clips, more than a set holds");
    for (const auto& e : s_emotions)
    {
        bool found = false;
        for (const CCharacterEmotion& emotion : m_emotions)
            found = found || emotion.tag == e.tag;
        if (!found)
            throw std::runtime_error(characterFile + ": no clips of " + e.tag);
    }
}

std::string CharacterClipFile(int32_t set, const CCharacterClip& clip)
{
    return "Orvex" + std::to_string(set) + "_" + clip.file + ".bik";
}

std::string CharacterIdleFile(int32_t set)
{
    return "OrvexCharacterIdle" + std::to_string(set) + ".gra";
}
