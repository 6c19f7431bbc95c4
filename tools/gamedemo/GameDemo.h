#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One seat of a demonstration game: a computer of a rating, or a local human whose moves the
// automatic player makes.
struct CDemoSeat
{
    bool m_computer = true;
    int32_t m_rating = 1500;
    std::string m_name;
};

struct CDemoOptions
{
    std::string m_install;
    std::string m_home;
    std::string m_tuning;
    std::vector<CDemoSeat> m_seats;
    int32_t m_seed = -1;
    std::string m_load;
    std::string m_save;
    std::string m_script;
};

// Plays the game on the real application, headless; the exit code.
int32_t RunDemoGame(const CDemoOptions& options);
