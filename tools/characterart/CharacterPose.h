#pragma once

// The figure's pose, what a motion sets frame by frame and the painter draws, and the
// window every clip is the size of.

#include <cstdint>

// The window the figure lives in, the size of every clip; the idle frames cover the part of it
// that the game draws them into.
constexpr int32_t CHARACTER_WIDTH = 128;
constexpr int32_t CHARACTER_HEIGHT = 144;
constexpr int32_t CHARACTER_IDLE_X = 6;
constexpr int32_t CHARACTER_IDLE_Y = 9;
constexpr int32_t CHARACTER_IDLE_WIDTH = CHARACTER_WIDTH - 2 * CHARACTER_IDLE_X;
constexpr int32_t CHARACTER_IDLE_HEIGHT = CHARACTER_HEIGHT - 2 * CHARACTER_IDLE_Y;
constexpr int32_t CHARACTER_FRAME = 5;

enum class ECharacterMouth
{
    Smile,
    Grin,  // open, with teeth
    Open,  // open, with the tongue
    Small, // a little "o"
    Flat,
    Frown,
    Smirk,
    Teeth, // clenched
};

struct CCharacterPose
{
    double x = 0, y = 0;              // the body's offset (y down)
    double lift = 0;                  // height above the floor in a jump
    double squash = 1;                // height scale; the width gives way
    double tilt = 0;                  // radians about the feet
    double scale = 1;                 // the whole figure
    double eyeLeft = 1, eyeRight = 1; // open 0 to 1
    bool happyEyes = false;           // closed eyes curve up rather than lie flat
    double lookX = 0, lookY = 0;      // -1 to 1
    double brow = 0;                  // 0 none; up to 1 raised or worried; down to -1 angry
    ECharacterMouth mouth = ECharacterMouth::Smile;
    double mouthSize = 1;
    double armLeft = 0.35, armRight = 0.35; // radians from hanging down; pi straight up
    double blush = 0.25;
    char letter = 0;        // the tile it holds, 'a' to 'z'
    double letterRaise = 0; // 0 hidden behind the body, 1 held overhead
    double stars = -1;      // the burst's phase 0 to 1; below 0 none
    double drop = 0;        // the sweat drop's opacity
    double anger = 0;       // the anger mark's opacity
};
