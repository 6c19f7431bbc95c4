#pragma once

#include "game/CharacterStage.h"

#include <cstdint>
#include <random>
#include <string>

class CPlatRegistryStore;

enum EOrvexEmotion : int32_t
{
    ORVEX_EMOTION_IDLE = 0,
    ORVEX_EMOTION_ENCOURAGING = 1,
    ORVEX_EMOTION_SPEED_UP = 2,
    ORVEX_EMOTION_MOCKING = 3,
    ORVEX_EMOTION_SCORING = 4,
    ORVEX_EMOTION_VICTORY = 5,
    ORVEX_EMOTION_DEFEAT = 6,
    ORVEX_EMOTION_OPENING_SEQUENCE = 7,
    ORVEX_EMOTION_LETTER = 8,
    ORVEX_EMOTION_ANGRY = 9,
    ORVEX_EMOTION_COUNT = 10,
};

// The animated opponent in the top right corner of the game and training screens. Between
// reactions it loops its idle sprite; a reaction queues one clip of the current background
// set, which plays once when the idle cycle has ended and no board effect runs. A later
// reaction replaces a pending one. Hidden while the option is off, always in network games.
class COrvexCharacter
{
public:
    static constexpr int32_t kSets = 7;
    static constexpr int32_t kClips = 100;
    static constexpr uint32_t kIdleFrameMs = 75;

    COrvexCharacter(bool soundOn, int32_t effectsVolume);
    COrvexCharacter(const COrvexCharacter&) = delete;
    COrvexCharacter& operator=(const COrvexCharacter&) = delete;
    ~COrvexCharacter();

    // Loads the clip list and reaction table from the data folder's files at the paths,
    // keeps the set, hides the layer and loads the idle frames when the option is on.
    void Init(int32_t set, ICharacterStage* stage, const char* fileNamesPath,
              const char* levelsPath, const char* registryKeyPath,
              CPlatRegistryStore* store = nullptr);
    void UpdateCharacter();
    void SetCharacterEnabled(bool on, bool networkGame);
    void SetBackgroundSet(int32_t set);
    void ShutdownCharacter();
    bool IsCharacterOptionOn() const;
    void SetSound(bool on, int32_t effectsVolume);
    bool IsSoundOn() const { return m_soundOn; }
    int32_t GetEffectsVolume() const { return m_volume; }

    void PlayEmotion(int32_t emotion);
    // Queues the emotion's clip at that offset of its range in the current set.
    void PlayEmotionClip(int32_t emotion, int32_t offset) { QueueEmotionOffset(emotion, offset); }
    void PlayLetterAnimation(char letter);
    void ReactToMove(bool human, int32_t score, int32_t rating, bool sevenTiles,
                     int32_t premiumKind);
    void ReactToChallenge(bool humanChallenger, bool succeeded);
    void ReactToEvent(bool sevenTiles, bool autoPlay, bool exerciseEnded, bool answerAccepted,
                      int32_t score, int32_t referenceScore);
    void PlayRandomReaction();
    void PlayReaction9();
    void PlayReaction11();

    bool LoadCharacterFileNames(const char* path);
    bool LoadEmotionLevels(const char* path);
    void LoadIdleFrames();

    bool IsShown() const { return m_shown; }
    bool IsPending() const { return m_pending; }
    bool IsClipPlaying() const { return m_stage && m_stage->IsClipPlaying(); }
    static int32_t EmotionOfTag(const char* tag);
    int32_t GetCurrentClip() const { return m_currentClip; }
    const char* GetClipName(int32_t clip, int32_t set) const;
    int32_t GetFirstClip(int32_t set, int32_t emotion) const;
    int32_t GetLastClip(int32_t set, int32_t emotion) const;
    int32_t GetLevel(int32_t line, int32_t column) const;
    bool HasIdleFrames() const { return m_idleFrames > 0; }
    void SeedRandom(uint32_t seed) { m_random.seed(seed); }
    // Sees every clip queued (the demo prints them); null stops it.
    void SetQueueObserver(void (*observer)(const char* clip)) { m_observer = observer; }

    static int32_t RatingClass(int32_t rating);

private:
    void Queue(int32_t clip);
    void QueueEmotionOffset(int32_t emotion, int32_t offset);
    void ScoreReaction(int32_t score, int32_t rating);
    void PremiumReaction(int32_t rating, int32_t kind);
    int32_t Draw(int32_t bound);
    void RestartSprite();
    bool SpriteDone();
    void OpenAndPlay(int32_t clip);

    ICharacterStage* m_stage = nullptr;
    std::string m_clips[kClips][kSets];
    int32_t m_ranges[kSets][ORVEX_EMOTION_COUNT][2];
    int32_t m_set = 0;
    int32_t m_currentClip = 0;
    bool m_pending = false;
    bool m_shown = false;
    bool m_soundOn;
    int32_t m_volume;
    int32_t m_appliedLevel = -1;
    bool m_appliedOn = false;
    int32_t m_levels[16][5] = {};
    int32_t m_idleFrames = 0;
    int32_t m_drawnFrame = -1;
    uint32_t m_spriteStart = 0;
    bool m_spriteStopped = true;
    std::string m_optionsKey;
    CPlatRegistryStore* m_store = nullptr;
    std::minstd_rand m_random;
    void (*m_observer)(const char* clip) = nullptr;
};
