#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Input for an unattended run: one event a line, "FRAME ACTION ARGUMENTS", played at the start
// of its frame through the window system's own event path:
//   move X Y | down BUTTON X Y | up BUTTON X Y | click BUTTON X Y
//   key NAME [shift] [ctrl] [alt] | keydown NAME ... | keyup NAME ... | text WORD
//   focus in|out | close
// BUTTON is 1 (left), 2 (middle) or 3 (right); NAME is the window system's key name ("A",
// "Backspace", "Return", "Escape", "F1"); "#" starts a comment. The shell demonstration, the
// game demonstration and the program's scripted runs all read this one format.
class CPlatInputScript
{
public:
    // False, with the error naming the line of a malformed entry, when the file cannot be used.
    static bool Read(const std::string& path, CPlatInputScript* script, std::string* error);
    // The same over the text of a script.
    static bool Parse(const std::string& text, CPlatInputScript* script, std::string* error);

    // Plays the events of the frame; false when one could not be played.
    bool Play(uint32_t frame) const;
    bool IsEmpty() const { return m_events.empty(); }

private:
    struct SEvent
    {
        uint32_t frame = 0;
        std::string action;
        std::vector<std::string> words;
        std::vector<int32_t> numbers;
    };
    std::vector<SEvent> m_events;
};
