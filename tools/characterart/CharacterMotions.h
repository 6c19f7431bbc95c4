#pragma once

// The figure's motions: each clip's poses frame by frame, and the idle loop's. Every clip ends
// on the idle loop's first pose, so the loop takes over without a jump.

#include "tools/characterart/CharacterPose.h"

#include <cstdint>
#include <string>

constexpr uint32_t CHARACTER_FRAME_MICROSECONDS = 66667; // 15 frames a second

bool IsCharacterMotion(const std::string& name);
// The number of frames of the motion's clip: 15 to 30, one to two seconds.
int32_t CharacterMotionFrames(const std::string& name);
// Frame (from 0) of the motion's clip; the letter is the tile a "letter" clip holds up.
CCharacterPose CharacterMotionPose(const std::string& name, int32_t frame, char letter);
// Frame (from 0) of the idle loop of `frames` frames: a breath and a blink.
CCharacterPose CharacterIdlePose(int32_t frame, int32_t frames);
