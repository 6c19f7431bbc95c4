#pragma once

#include <cstdint>

class CCoreScreen;
class CCoreSoundEngine;
class CCoreSurface;

// Placement modes of a movie's layer.
constexpr int32_t CORE_VIDEO_EXISTING_LAYER = 2; // also -1
constexpr int32_t CORE_VIDEO_LAYER_ABOVE = 0;
constexpr int32_t CORE_VIDEO_LAYER_BELOW = 1;
constexpr int32_t CORE_VIDEO_LAYER_TOP = 3;
constexpr int32_t CORE_VIDEO_LAYER_BOTTOM = 4;

constexpr uint32_t CORE_VIDEO_SMACKER = 1;
constexpr uint32_t CORE_VIDEO_BINK = 2;

// Play states.
constexpr uint32_t CORE_VIDEO_PLAYING = 0;
constexpr uint32_t CORE_VIDEO_PAUSED = 1; // also: finished
constexpr uint32_t CORE_VIDEO_STOPPED = 2;

// How and where a movie plays: into the layer with the id (placement -1 or 2), into a new layer
// above or below it, at the top or the bottom, or, with a target surface, into that surface
// and no layer. Pixel format codes: 0 8-bit palettized, 1 16-bit, 7 24-bit, others 32-bit.
struct CCoreVideoParams
{
    int32_t placementMode = 0;
    uint32_t layerId = 0;
    CCoreSoundEngine* soundEngine = nullptr;
    uint32_t playerType = 0;
    CCoreScreen* screen = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t pixelFormatCode = 0;
    CCoreSurface* target = nullptr;
};
