#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCoreApplication;

// A scripted run of the screens, one command a line, played in order, each running frames of
// the application:
//   frames N                  N frames
//   wait MS                   frames until MS milliseconds of wall time have passed (the
//                             program's clock steps with the frames; a computer's delay
//                             does not)
//   click MENU ITEM           a left click in the middle of the item (pressed in one frame,
//                             released in the next)
//   rightclick MENU ITEM      the same with the right button
//   clickat X Y               a left click at a point of the 800 x 600 screen (a board square)
//   key NAME                  a key down and up (the window system's key names: "Escape")
//   type TEXT                 typed text (its words joined by one blank)
//   until state N [FRAMES]    frames until state N is current, at most FRAMES (3000), each
//                             unreached one followed by a pause of a millisecond
//   until shown MENU ITEM [FRAMES]
//                             frames until the item (item 0: the menu) is shown
//   until turn [FRAMES]       frames until a person is asked for a move, or no game runs
//   until objects [FRAMES]    frames until the game objects are made (the movies are over)
//   until seats N [FRAMES]    frames until the next game has N seats filled (network peers)
//   until rows MENU N [FRAMES]  frames until the menu has at least N list rows
//   until ticked MENU ITEM [FRAMES]  frames until the check box is ticked (a peer's options)
//   until score SEAT N [FRAMES]  frames until the scoreboard and the referee give the seat N
//   until text MENU ITEM TEXT  frames until the item's text is TEXT, at most 3000
//   until drawn MENU ITEM [FRAMES]  frames until the shown item (item 0: the menu's panel) is
//                             on the screen as it stands: a shot after a change waits for it
//   expect state N            the current state is N
//   expect shown MENU ITEM    the item (item 0: the menu) is shown
//   expect hidden MENU ITEM   the item is hidden or not loaded
//   expect rows MENU N        the menu has N list rows
//   expect ticked MENU ITEM   the check box is ticked (unticked: it is not)
//   expect option NAME N      the registry's option NAME is the number N (-1: missing)
//   expect row MENU N TEXT... the menu's list row N reads TEXT (runs of blanks count as one)
//   expect objects made       the game objects are made
//   expect asked N            the last screen the machine was asked to make is N (made or not)
//   expect setup SEAT...      the next game's seats, printed, are these: NAME:KIND for a
//                             person, NAME:KIND:STRENGTH:ID for a computer
//   expect text MENU ITEM TEXT
//                             the item's text is TEXT (its words joined by single blanks)
//   expect scores [SCORE...]  the scoreboard's scores are the referee's (and these, if given)
//   expect board ROW COLUMN across|down LETTERS
//                             the board shows LETTERS ('.' an empty cell) from the cell on,
//                             rows and columns from 1 at the top left, and the referee's
//                             board holds the same (a review has no referee: the shown
//                             board alone)
//   expect turn NAME          the referee asks NAME to move and the scoreboard marks NAME's row
//                             alone
//   expect bag N              the bag counts N tiles and shows N icons
//   expect rack hidden|shown  the rack's tiles are out of sight, or in sight
//   expect rack N             the rack holds N tiles
//   expect file NAME MENU     the file NAME of the user home holds the menu's list rows, one a
//                             line ended by CR LF
//   clickat X Y               a left click at a point of the picture
//   drag X1 Y1 X2 Y2          the left button pressed at one point, the pointer moved to the
//                             other and released there
//   computer delay MS         computer players seated from now on answer after MS ms
//   repeat until shown MENU ITEM [ROUNDS]
//   ...
//   end                       the lines between played again until the item is shown, checked
//                             before every round, at most ROUNDS (100) rounds; not nested
//   include FILE              the lines of another script, FILE beside this one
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
    // The lines of a script and of the scripts it includes, depth includes down.
    static bool ReadLines(const std::string& path, int32_t depth, std::vector<SCommand>* commands,
                          std::string* error);
    bool PlayCommand(CCoreApplication& application, const std::function<void()>& frame,
                     const SCommand& command, const std::string& pictureFolder,
                     std::string* what) const;
    // The waits and the checks of the screens and the game: "until" and "expect".
    static bool PlayUntil(CCoreApplication& application, const std::function<void()>& frame,
                          const std::vector<std::string>& words, std::string* what);
    static bool PlayExpect(CCoreApplication& application, const std::vector<std::string>& words,
                           std::string* what);
    // The lines after first up to its end, as a repeat plays them.
    bool PlayRepeat(CCoreApplication& application, const std::function<void()>& frame, size_t first,
                    size_t end, const std::string& pictureFolder, std::string* what) const;

    static bool Number(const std::string& word, int32_t* value);
    // The count numbers from words[first] on; false when one is missing or not a number.
    static bool Numbers(const std::vector<std::string>& words, size_t first, int32_t* values,
                        size_t count);
    static bool IsShown(int32_t menu, int32_t item);

    std::vector<SCommand> m_commands;
};

// Frames until the application has taken every event waiting for it: it takes one a frame.
void TakeWaitingInput(const std::function<void()>& frame);
