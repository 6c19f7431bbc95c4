#pragma once

// Compares a picture of 0xRRGGBB pixels with its golden PNG. On a difference the test fails and
// the picture and a difference image go to the test's temporary folder for a person to look
// at; with LEXAVANT_REMAKE_GOLDENS=1 in the environment the golden is written afresh instead.

#include <cstdint>
#include <string>
#include <vector>

void ExpectGoldenPng(const std::string& goldenPath, const std::string& name, uint32_t width,
                     uint32_t height, const std::vector<uint32_t>& pixels);
