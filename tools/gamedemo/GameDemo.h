#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One seat of a demonstration game: a computer of a rating, or a local human whose moves the
// automatic player makes.
struct CDemoSeat
{
    bool m_computer = true;
    // A human whose moves the automatic player makes; otherwise the input script plays them.
    bool m_automatic = true;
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
    // render board|rack|tiles|background: the picture's number (board type, background) or
    // letters, the position laid on the board, and the PNG written.
    std::string m_render;
    int32_t m_renderNumber = 0;
    std::string m_renderText;
    std::string m_position;
    std::string m_output;
    // render character: the background set, the emotion tag and the clip within it (-1: one
    // at random); the corner's frames go into the output folder.
    int32_t m_set = 0;
    std::string m_emotion;
    int32_t m_clip = -1;
    // play: the composed frames go here as PNGs.
    std::string m_pngFolder;
    // script: frames to run, then the status line and the board's play record are printed.
    bool m_scriptRun = false;
    int32_t m_frames = 600;
    // train MODE LESSON: the exercise, its rounds (0 the tuning value's), the answers (best:
    // the best play typed each time; auto: the automatic player; script: the answers of
    // m_answersFile typed, then the automatic player) and the trainee's name.
    int32_t m_trainMode = 0;
    int32_t m_lesson = -1;
    int32_t m_rounds = 0;
    std::string m_answers = "best";
    std::string m_answersFile;
    std::string m_player = "Player";
    // Modes 5 and 6: the trainee's recorded game reviewed, and the steps through it (+1, -1).
    int32_t m_gameIndex = 0;
    std::vector<int32_t> m_steps;
    // net host NAME | net join ADDRESS: one machine of a network game; netgame: a whole game
    // of m_machines processes, one of them killed after the host showed that many moves.
    std::string m_net;
    std::string m_netName;
    int32_t m_machines = 2;
    int32_t m_killClientAfter = -1;
    int32_t m_killHostAfter = -1;
    // After this many moves shown, a client also sends what a hostile member would: chat in
    // another seat's name and as the system, itself as the new host, game states of its own.
    int32_t m_hostileAfter = -1;
    // The host ends its process right after it sent the start (netgame: --host-leaves-at-start).
    bool m_leaveAfterStart = false;
    // net idle KIND, and netgame's member that joins right after the host and takes no part:
    // "playerless" makes no player, "silent" gives a port nobody can reach, "flood" floods.
    std::string m_idleMember;
    // The port on which the host answers searches and the others search; 0: the default.
    int32_t m_discoveryPort = 0;
    // This program, started again for each machine of netgame.
    std::string m_self;
};

class CLexavant2_Application;

// Writes the picture the options ask for from the application at its table; the exit code.
int32_t RenderPicture(CLexavant2_Application& application, const CDemoOptions& options);

// Shows the character and prints every sound event and character clip as it is queued.
void ShowCharacterAndPrintEvents(CLexavant2_Application& application);
// Writes the character's corner frame by frame with the asked clip queued; the exit code.
int32_t RenderCharacter(CLexavant2_Application& application, const CDemoOptions& options);
// Runs the training exercise of the options to its end; the exit code.
int32_t RunTraining(CLexavant2_Application& application, const CDemoOptions& options);

// Hosts or joins a network game and plays it to its end; the exit code.
int32_t RunNetworkMachine(CLexavant2_Application& application, const CDemoOptions& options);
// Starts every machine of a network game as a process of its own; the exit code.
int32_t RunNetGame(const CDemoOptions& options);
// Joins a network game's session as a member that takes no part in it, until killed.
int32_t RunIdleMember(const CDemoOptions& options);

// Plays the game on the real application, headless; the exit code.
int32_t RunDemoGame(const CDemoOptions& options);
