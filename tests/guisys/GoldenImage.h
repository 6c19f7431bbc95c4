#pragma once

// Compares a picture with its golden PNG in tests/fixtures/guisys/. On a difference the test
// fails and the picture and a difference image go to the test's temporary folder for a person
// to look at; with LEXAVANT_REMAKE_GOLDENS=1 in the environment the golden is written afresh.

#include "core/CorePixelFormat.h"

#include <cstdint>
#include <string>
#include <vector>

void ExpectGoldenImage(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels, const CCorePixelFormat& format);
