#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCoreApplication;

// The screen as a player sees it: the composed layers, or while the layered drawing is off
// (the movies) what was drawn straight onto the screen.

// Its pixels as 0xRRGGBB, row by row; false when there is no screen.
bool ReadScreenPixels(CCoreApplication& application, std::vector<uint32_t>* pixels, uint32_t* width,
                      uint32_t* height);

// Written as an RGB PNG; false on failure.
bool WriteScreenPicture(CCoreApplication& application, const std::string& path);
