#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCoreApplication;

// A scripted run of the screens, one command a line, played in order, each running frames of
// the application:
//   frames N                  N frames
//   click MENU ITEM           a left click in the middle of the item (pressed in one frame,
//                             released in the next)
//   rightclick MENU ITEM      the same with the right button
//   key NAME                  a key down and up (the window system's key names: "Escape")
//   type TEXT                 typed text
//   until state N [FRAMES]    frames until state N is current, at most FRAMES (600)
//   until objects [FRAMES]    frames until the game objects are made (the movies are over)
//   until seats N [FRAMES]    frames until the next game has N seats filled (network peers)
//   until rows MENU N [FRAMES]  frames until the menu has at least N list rows
//   expect state N            the current state is N
//   expect shown MENU ITEM    the item (item 0: the menu) is shown
//   expect hidden MENU ITEM   the item is hidden or not loaded
//   expect rows MENU N        the menu has N list rows
//   expect row MENU N TEXT... the menu's list row N reads TEXT (runs of blanks count as one)
//   expect objects made       the game objects are made
//   expect asked N            the last screen the machine was asked to make is N (made or not)
//   expect setup SEAT...      the next game's seats, printed, are these: NAME:KIND for a
//                             person, NAME:KIND:STRENGTH:ID for a computer
//   shot NAME                 a picture NAME.png in the pictures folder
// '#' starts a comment. Events reach the program through the window system's own event path.
class CScreenScript
{
public:
    // False, with a message naming the line, when a line is not understood.
    static bool Read(const std::string& path, CScreenScript* script, std::string* error);

    // Plays the script; false with a message naming the line that failed. A failed expect
    // also writes "failed.png" into the pictures folder.
    // frame runs one frame of the application.
    bool Play(CCoreApplication& application, const std::function<void()>& frame,
              const std::string& pictureFolder, std::string* error) const;

private:
    struct SCommand
    {
        int32_t line = 0;
        std::string verb;
        std::vector<std::string> words;
    };
    bool PlayCommand(CCoreApplication& application, const std::function<void()>& frame,
                     const SCommand& command, const std::string& pictureFolder,
                     std::string* what) const;

    std::vector<SCommand> m_commands;
};

// Frames until the application has taken every event waiting for it: it takes one a frame.
void TakeWaitingInput(const std::function<void()>& frame);
