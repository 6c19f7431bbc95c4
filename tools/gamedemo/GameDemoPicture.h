#pragma once

// Pictures of the running application for a person to look at: the screen as composed, or a
// part of it, written as an RGB PNG.

#include <cstdint>
#include <string>

class CLexavant2_Application;

// Composes the screen and writes the rectangle (all of it with width 0); false on failure.
bool WriteScreenPng(CLexavant2_Application& application, const std::string& path, int32_t x = 0,
                    int32_t y = 0, int32_t width = 0, int32_t height = 0);
