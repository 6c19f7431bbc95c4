#pragma once

// The description the character is drawn from (data/character/character.txt): the figure's
// colours and size, the window behind it on each background set, each emotion's clips with
// their motions and blips, and the blips' sounds, read and checked against what the game's
// reactions address before anything is drawn. The materials and the held tile's look come from the
// board art's descriptions (data/art).

#include "tools/boardart/ArtBook.h"
#include "tools/characterart/CharacterBlips.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t CHARACTER_SETS = 7;
constexpr int32_t CHARACTER_MAX_CLIPS = 100;

struct CCharacterFigure
{
    uint32_t face, edge, ink, mouth, tongue, cheek, eye, star, drop, anger;
    std::string value;
    std::string font;
    double valueSize;
    double width, height;
    std::string tileSet;
    int32_t idleFrames;
};

struct CCharacterSet
{
    uint32_t centre, rim;
    const CArtMaterial* frame;
};

// One clip to make: its file in "Movies", its motion and blip, the letter it holds up (0: none).
struct CCharacterClip
{
    std::string file;
    std::string motion;
    std::string blip;
    char letter = 0;
};

struct CCharacterEmotion
{
    std::string tag;
    std::vector<CCharacterClip> clips; // file names without the set's number
};

class CCharacterBook
{
public:
    // Throws std::runtime_error "FILE:LINE: ..." on any fault of either description.
    CCharacterBook(const std::string& characterFile, const std::string& artFolder);

    const CArtBook& Art() const { return m_art; }
    const CCharacterFigure& Figure() const { return m_figure; }
    const CCharacterSet& Set(int32_t set) const { return m_sets[size_t(set)]; }
    // In the order of the clip list: the idle emotion first, whose first clip plays when the
    // background changes.
    const std::vector<CCharacterEmotion>& Emotions() const { return m_emotions; }
    const CCharacterBlips& Blips() const { return m_blips; }

private:
    CCharacterBook(const std::vector<CDescriptionSection>& sections,
                   const std::string& characterFile, const std::string& artFolder);

    CArtBook m_art;
    CCharacterBlips m_blips;
    CCharacterFigure m_figure{};
    std::vector<CCharacterSet> m_sets;
    std::vector<CCharacterEmotion> m_emotions;
};

// The clip's file for a set: "Orvex<set>_<name>.bik".
std::string CharacterClipFile(int32_t set, const CCharacterClip& clip);
// The idle frames of a set, "OrvexCharacterIdle<set>.gra".
std::string CharacterIdleFile(int32_t set);
