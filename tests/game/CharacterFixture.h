#pragma once

// The opponent character on a scripted stage, with a clip list of one set whose clips are named
// after their emotion and offset ("enc3.bik", "score4.bik", "defeat0.bik"), options in a
// registry file of its own and a seeded random source.

#include "core/CoreRegistry.h"
#include "game/OrvexCharacter.h"
#include "plat/PlatRegistryStore.h"
#include "tests/support/TemporaryFolder.h"

#include <string>
#include <vector>

constexpr const char* kCharacterTestKey = "Software\\Test\\Character";

// A scripted stage: a clock the test moves, clips that play until the test ends them.
class CFakeStage : public ICharacterStage
{
public:
    uint32_t m_now = 1000;
    bool m_effects = false;
    bool m_playing = false;
    bool m_layerShown = false;
    int32_t m_frames = 0;
    std::vector<std::string> m_opened;
    std::vector<int32_t> m_drawn;

    uint32_t Now() override { return m_now; }
    bool EffectsRunning() override { return m_effects; }
    bool OpenClip(const char* fileName) override
    {
        m_opened.push_back(fileName);
        return true;
    }
    void PlayClipOnce() override { m_playing = true; }
    bool IsClipPlaying() override { return m_playing; }
    void CloseClip() override { m_playing = false; }
    void SetClipSound(bool, int32_t) override {}
    void ShowLayer(bool shown) override { m_layerShown = shown; }
    int32_t LoadIdleFrames(int32_t) override { return m_frames = 4; }
    void FreeIdleFrames() override { m_frames = 0; }
    void DrawIdleFrame(int32_t frame) override { m_drawn.push_back(frame); }
};

// One set: an idle clip, ten encouraging, thirteen scoring, one defeat, an opening and 26
// letters, named after their emotion and offset.
inline std::string ClipList()
{
    std::string text = "ORVEX_EMOTION_IDLE\nidle0.bik\nORVEX_EMOTION_ENCOURAGING\n";
    for (int32_t i = 0; i < 10; ++i)
        text += "enc" + std::to_string(i) + ".bik\n";
    text += "ORVEX_EMOTION_SCORING\n";
    for (int32_t i = 0; i < 13; ++i)
        text += "score" + std::to_string(i) + ".bik\n";
    text += "ORVEX_EMOTION_DEFEAT\ndefeat0.bik\nORVEX_EMOTION_OPENING_SEQUENCE\nopen0.bik\n"
            "ORVEX_EMOTION_LETTER\n";
    for (char letter = 'a'; letter <= 'z'; ++letter)
        text += std::string("letter_") + letter + ".bik\n";
    return text + "END_OF_FILE\n";
}

struct CCharacterFixture
{
    CTemporaryFolder m_folder;
    CPlatRegistryStore m_store{m_folder.File("registry.reg")};
    CFakeStage m_stage;
    COrvexCharacter m_character{true, 80};

    explicit CCharacterFixture(bool optionOn = true, const std::string& levels = "")
    {
        CCoreRegistry registry(&m_store);
        registry.Open((std::string(kCharacterTestKey) + "\\Options").c_str(), true);
        registry.SetDword("OrvexCharacter", optionOn ? 1 : 0);
        registry.Close();
        m_folder.Write("OrvexFileNames.dat", ClipList());
        m_folder.Write("OrvexEmotionLevels.dat", levels);
        m_character.Init(0, &m_stage, m_folder.File("OrvexFileNames.dat").c_str(),
                         m_folder.File("OrvexEmotionLevels.dat").c_str(), kCharacterTestKey,
                         &m_store);
        m_character.SeedRandom(7);
    }

    // Shows the character and lets its opening clip end, the idle loop then running.
    void ShowAndSettle()
    {
        m_character.SetCharacterEnabled(true, false);
        m_stage.m_playing = false;
        m_character.UpdateCharacter();
    }
    void Advance(uint32_t ms)
    {
        m_stage.m_now += ms;
        m_character.UpdateCharacter();
    }
    std::string Queued() const
    {
        return m_character.IsPending() ? m_character.GetClipName(m_character.GetCurrentClip(), 0)
                                       : "";
    }
};
