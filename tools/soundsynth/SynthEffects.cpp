#include "tools/soundsynth/SynthEffects.h"

namespace
{
CSynthTimbre Bell()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Sine;
    t.octave = 0.35;
    t.twelfth = 0.15;
    t.attack = 0.002;
    t.decay = 0.25;
    t.sustain = 0.2;
    t.release = 0.35;
    return t;
}

CSynthTimbre Knock()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Sine;
    t.octave = 0.2;
    t.attack = 0.001;
    t.decay = 0.05;
    t.sustain = 0.0;
    t.release = 0.02;
    return t;
}

CSynthTimbre Reed()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Square;
    t.octave = 0.2;
    t.attack = 0.01;
    t.decay = 0.08;
    t.sustain = 0.5;
    t.release = 0.08;
    return t;
}

CSynthTimbre Brass()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Saw;
    t.attack = 0.03;
    t.decay = 0.1;
    t.sustain = 0.7;
    t.release = 0.12;
    t.vibratoRate = 5.5;
    t.vibratoDepth = 0.006;
    return t;
}

// Notes one after another: MIDI numbers, each `step` seconds apart.
void Arpeggio(CSynthSound& s, const std::vector<int32_t>& notes, double step, double length,
              const CSynthTimbre& timbre, double amplitude, double start = 0.0)
{
    for (size_t i = 0; i < notes.size(); ++i)
        AddNote(s, start + step * static_cast<double>(i), length, NoteFrequency(notes[i]), timbre,
                amplitude);
}

void GameBarButton(CSynthSound& s)
{
    AddNote(s, 0, 0.03, 1400, Knock(), 0.6, 900);
    AddNoise(s, 0, 0.015, 6000, 0.3, 11);
}

void PopupButton(CSynthSound& s)
{
    AddNote(s, 0, 0.025, 1900, Knock(), 0.6, 1500);
    AddNote(s, 0.03, 0.02, 2400, Knock(), 0.3);
}

void VolumeTick(CSynthSound& s)
{
    AddNote(s, 0, 0.06, 880, Bell(), 0.7);
}

void BoardClick(CSynthSound& s)
{
    AddNoise(s, 0, 0.02, 3000, 0.6, 5);
    AddNote(s, 0, 0.02, 700, Knock(), 0.5);
}

void TilePlaceBoard(CSynthSound& s)
{
    AddNote(s, 0, 0.05, 220, Knock(), 0.9, 160);
    AddNoise(s, 0, 0.03, 2500, 0.5, 17);
}

void TilePickupBoard(CSynthSound& s)
{
    AddNote(s, 0, 0.04, 330, Knock(), 0.7, 480);
    AddNoise(s, 0, 0.02, 4000, 0.3, 23);
}

void TileType(CSynthSound& s)
{
    AddNote(s, 0, 0.03, 260, Knock(), 0.8, 200);
    AddNoise(s, 0, 0.015, 5000, 0.4, 29);
}

void TilePlaceRack(CSynthSound& s)
{
    AddNote(s, 0, 0.05, 300, Knock(), 0.8, 220);
    AddNoise(s, 0.005, 0.025, 2000, 0.4, 31);
}

void TilePickupRack(CSynthSound& s)
{
    AddNote(s, 0, 0.04, 420, Knock(), 0.7, 560);
}

void TileExchange(CSynthSound& s)
{
    Arpeggio(s, {79, 74}, 0.08, 0.06, Bell(), 0.6);
}

void TilesShuffle(CSynthSound& s)
{
    for (int i = 0; i < 9; ++i)
    {
        const double at = 0.045 * i + 0.01 * (i % 3);
        AddNote(s, at, 0.02, 250.0 + 37.0 * (i * 7 % 5), Knock(), 0.5);
        AddNoise(s, at, 0.02, 3500, 0.3, 40 + static_cast<uint32_t>(i));
    }
}

void YourMove(CSynthSound& s)
{
    Arpeggio(s, {76, 84}, 0.14, 0.1, Bell(), 0.6);
}

void ChallengeQuestion(CSynthSound& s)
{
    Arpeggio(s, {67, 70, 74}, 0.11, 0.09, Reed(), 0.45);
}

void NewGame(CSynthSound& s)
{
    Arpeggio(s, {60, 64, 67, 72, 76}, 0.08, 0.12, Bell(), 0.5);
}

void WordPlayed(CSynthSound& s)
{
    Arpeggio(s, {72, 76, 79}, 0.0, 0.15, Bell(), 0.4);
}

void Premium(CSynthSound& s, int32_t root, int32_t notes)
{
    const int32_t steps[] = {0, 4, 7, 12, 16, 19};
    for (int32_t i = 0; i < notes; ++i)
        AddNote(s, 0.07 * i, 0.12, NoteFrequency(root + steps[i]), Bell(), 0.45);
}

void DoubleLetter(CSynthSound& s)
{
    Premium(s, 72, 2);
}

void TripleLetter(CSynthSound& s)
{
    Premium(s, 72, 3);
}

void DoubleWord(CSynthSound& s)
{
    Premium(s, 67, 4);
}

void TripleWord(CSynthSound& s)
{
    Premium(s, 67, 6);
}

void BingoFireworks(CSynthSound& s)
{
    CSynthTimbre whistle;
    whistle.wave = ESynthWave::Sine;
    whistle.attack = 0.02;
    whistle.decay = 0.1;
    whistle.sustain = 0.8;
    whistle.release = 0.05;
    for (int i = 0; i < 4; ++i)
    {
        const double at = 0.35 * i;
        AddNote(s, at, 0.35, 600.0 + 90.0 * i, whistle, 0.25, 1800.0 + 150.0 * i);
        AddNoise(s, at + 0.38, 0.5, 1500.0 + 700.0 * i, 0.9, 70 + static_cast<uint32_t>(i));
        for (int k = 0; k < 6; ++k)
            AddNoise(s, at + 0.45 + 0.06 * k, 0.03, 7000, 0.4,
                     90 + static_cast<uint32_t>(i * 7 + k));
    }
    Arpeggio(s, {72, 76, 79, 84}, 0.1, 0.25, Bell(), 0.3, 1.6);
}

void ChallengeSuccess(CSynthSound& s)
{
    Arpeggio(s, {67, 72, 76}, 0.1, 0.08, Brass(), 0.35);
    AddNote(s, 0.3, 0.45, NoteFrequency(79), Brass(), 0.4);
}

void EndOfGame(CSynthSound& s)
{
    Arpeggio(s, {72, 67, 65, 64}, 0.22, 0.2, Brass(), 0.3);
    for (const int32_t note : {60, 64, 67, 72})
        AddNote(s, 0.9, 0.8, NoteFrequency(note), Bell(), 0.25);
}

void Quick0(CSynthSound& s) // a doorbell
{
    Arpeggio(s, {76, 72}, 0.35, 0.3, Bell(), 0.6);
}

void Quick1(CSynthSound& s) // a rising whistle
{
    CSynthTimbre t;
    t.attack = 0.03;
    t.sustain = 0.9;
    t.release = 0.05;
    AddNote(s, 0, 0.25, 900, t, 0.5, 1600);
    AddNote(s, 0.3, 0.35, 900, t, 0.5, 2000);
}

void Quick2(CSynthSound& s) // a drum roll
{
    for (int i = 0; i < 14; ++i)
        AddNoise(s, 0.04 * i, 0.05, 1800, 0.3 + 0.04 * i, 200 + static_cast<uint32_t>(i));
    AddNote(s, 0.58, 0.1, 90, Knock(), 0.9);
}

void Quick3(CSynthSound& s) // a horn call
{
    Arpeggio(s, {60, 67, 72}, 0.18, 0.14, Brass(), 0.4);
}

void Quick4(CSynthSound& s) // a wobble
{
    CSynthTimbre t = Reed();
    t.vibratoRate = 9;
    t.vibratoDepth = 0.06;
    AddNote(s, 0, 0.6, NoteFrequency(62), t, 0.4);
}

void Quick5(CSynthSound& s) // a sad slide
{
    CSynthTimbre t = Brass();
    AddNote(s, 0, 0.25, NoteFrequency(67), t, 0.35);
    AddNote(s, 0.3, 0.25, NoteFrequency(66), t, 0.35);
    AddNote(s, 0.6, 0.6, NoteFrequency(65), t, 0.35, NoteFrequency(60));
}

void Quick6(CSynthSound& s) // a xylophone run
{
    Arpeggio(s, {72, 74, 76, 79, 81, 84}, 0.06, 0.05, Knock(), 0.5);
}

void Quick7(CSynthSound& s) // a bubble
{
    for (int i = 0; i < 5; ++i)
        AddNote(s, 0.09 * i, 0.06, 400.0 + 80.0 * i, Knock(), 0.5, 900.0 + 120.0 * i);
}

void Quick8(CSynthSound& s) // a chord of cheer
{
    for (const int32_t note : {65, 69, 72, 77})
        AddNote(s, 0, 0.5, NoteFrequency(note), Reed(), 0.2);
}

void Quick9(CSynthSound& s) // a cuckoo
{
    CSynthTimbre t = Bell();
    t.octave = 0.0;
    t.twelfth = 0.0;
    Arpeggio(s, {79, 75, 79, 75}, 0.3, 0.15, t, 0.6);
}
} // namespace

const std::vector<CSynthEffect>& SynthEffects()
{
    static const std::vector<CSynthEffect> effects = {
        {"gamebar_button.wav", GameBarButton},
        {"popup_button.wav", PopupButton},
        {"volume_tick.wav", VolumeTick},
        {"board_click.wav", BoardClick},
        {"tile_place_board.wav", TilePlaceBoard},
        {"tile_pickup_board.wav", TilePickupBoard},
        {"tile_type.wav", TileType},
        {"tile_place_rack.wav", TilePlaceRack},
        {"tile_pickup_rack.wav", TilePickupRack},
        {"tile_exchange.wav", TileExchange},
        {"tiles_shuffle.wav", TilesShuffle},
        {"your_move.wav", YourMove},
        {"challenge_question.wav", ChallengeQuestion},
        {"new_game.wav", NewGame},
        {"word_played.wav", WordPlayed},
        {"double_letter.wav", DoubleLetter},
        {"triple_letter.wav", TripleLetter},
        {"double_word.wav", DoubleWord},
        {"triple_word.wav", TripleWord},
        {"bingo_fireworks.wav", BingoFireworks},
        {"challenge_success.wav", ChallengeSuccess},
        {"end_of_game.wav", EndOfGame},
        {"quick_doorbell.wav", Quick0},
        {"quick_whistle.wav", Quick1},
        {"quick_drumroll.wav", Quick2},
        {"quick_horn.wav", Quick3},
        {"quick_wobble.wav", Quick4},
        {"quick_slide.wav", Quick5},
        {"quick_xylophone.wav", Quick6},
        {"quick_bubble.wav", Quick7},
        {"quick_cheer.wav", Quick8},
        {"quick_cuckoo.wav", Quick9},
    };
    return effects;
}

const std::vector<CSynthSoundEvent>& SynthSoundEvents()
{
    static const std::vector<CSynthSoundEvent> events = {
        {"GameBarButton", "gamebar_button.wav", 80},
        {"PopupButton", "popup_button.wav", 80},
        {"EffectVolumeChange", "volume_tick.wav", 100},
        {"NormalButton", "board_click.wav", 70},
        {"PlaceTileOnBoard", "tile_place_board.wav", 90},
        {"PickupTileFromBoard", "tile_pickup_board.wav", 80},
        {"TypingOnBoard", "tile_type.wav", 80},
        {"PlaceTileOnRack", "tile_place_rack.wav", 90},
        {"PickupTileFromRack", "tile_pickup_rack.wav", 80},
        {"ExchangeThisTile", "tile_exchange.wav", 80},
        {"ShuffleTiles", "tiles_shuffle.wav", 90},
        {"OrvexGetMove", "your_move.wav", 70},
        {"OrvexGetChallenge", "challenge_question.wav", 80},
        {"OrvexStartNewGame", "new_game.wav", 90},
        {"OrvexWordPlayed", "word_played.wav", 80},
        {"OrvexDoubleLetter", "double_letter.wav", 80},
        {"OrvexTripleLetter", "triple_letter.wav", 85},
        {"OrvexDoubleWord", "double_word.wav", 90},
        {"OrvexTripleWord", "triple_word.wav", 95},
        {"OrvexBingoFireWorks", "bingo_fireworks.wav", 100},
        {"OrvexWordChallengedSuccessful", "challenge_success.wav", 90},
        {"OrvexEndOfGame", "end_of_game.wav", 90},
        {"QuickSound0", "quick_doorbell.wav", 90},
        {"QuickSound1", "quick_whistle.wav", 90},
        {"QuickSound2", "quick_drumroll.wav", 90},
        {"QuickSound3", "quick_horn.wav", 90},
        {"QuickSound4", "quick_wobble.wav", 90},
        {"QuickSound5", "quick_slide.wav", 90},
        {"QuickSound6", "quick_xylophone.wav", 90},
        {"QuickSound7", "quick_bubble.wav", 90},
        {"QuickSound8", "quick_cheer.wav", 90},
        {"QuickSound9", "quick_cuckoo.wav", 90},
    };
    return events;
}
