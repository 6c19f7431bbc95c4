#pragma once

// The short sounds the character's clips play: blips made with the synthesizer's voices, small
// enough to ride along in every clip (8-bit, 11,025 samples a second, under a second).

#include <cstdint>
#include <string>
#include <vector>

bool IsCharacterBlip(const std::string& name);
// The blip's WAVE image; empty for "none".
std::vector<uint8_t> MakeCharacterBlip(const std::string& name);
