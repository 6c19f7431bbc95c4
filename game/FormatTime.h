#pragma once

#include <cstdint>
#include <string>

// A clock as the scoreboard shows it: minutes and seconds with two digits each, hours in
// front only when there are any ("00:00", "01:05", "1:02:03").
std::string FormatTime(uint32_t milliseconds);
