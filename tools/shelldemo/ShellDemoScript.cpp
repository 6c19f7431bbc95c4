/*
 * Turns a text script into a list of events and injects them as platform input when their frame
 * comes. Read checks the action name, argument count and pointer coordinates of each line and
 * throws with the line number, so such mistakes show before playing starts. Play scans the whole
 * list for a given frame, so the script need not be sorted; events of one frame run in file order.
 * It keeps no record of what was played, so asking for the same frame twice injects its events
 * twice.
 */
#include "tools/shelldemo/ShellDemoScript.h"

#include "plat/PlatInput.h"
#include "plat/PlatMessages.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
int32_t Number(const std::vector<std::string>& words, size_t index, int32_t line)
{
    // The index is checked first because the error text below reads words[index] again.
    if (index >= words.size())
        throw std::runtime_error("line " + std::to_string(line) + ": a number is missing");
    try
    {
        // stoi throws both for text that does not start with a number and for a value out of
        // range; either becomes the one message with the line number.
        return std::stoi(words[index]);
    }
    catch (const std::exception&)
    {
        throw std::runtime_error("line " + std::to_string(line) +
                                 ": not a number: " + words[index]);
    }
}

uint32_t Modifiers(const std::vector<std::string>& words)
{
    // Word 0 is the key's name, so modifiers start at word 1. They may come in any order and
    // combine; other words are ignored.
    uint32_t modifiers = 0;
    for (size_t i = 1; i < words.size(); ++i)
    {
        if (words[i] == "shift")
            modifiers |= PLAT_MOD_SHIFT;
        else if (words[i] == "ctrl")
            modifiers |= PLAT_MOD_CTRL;
        else if (words[i] == "alt")
            modifiers |= PLAT_MOD_ALT;
    }
    return modifiers;
}
} // namespace

CShellDemoScript CShellDemoScript::Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    static const char* const s_actions[] = {"move",    "down",  "up",   "click", "key",
                                            "keydown", "keyup", "text", "focus", "close"};
    CShellDemoScript script;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        // Everything from a # on is dropped. Without one, find returns npos and substr keeps the
        // whole line.
        std::istringstream words(text.substr(0, text.find('#')));
        SEvent event;
        event.line = line;
        std::string frame;
        // Blank and comment-only lines give no event but still count, so the numbers in messages
        // match the file.
        if (!(words >> frame))
            continue;
        event.frame = uint32_t(Number({frame}, 0, line));
        if (!(words >> event.action))
            throw std::runtime_error("line " + std::to_string(line) + ": no action");
        bool known = false;
        for (const char* action : s_actions)
            known = known || event.action == action;
        if (!known)
            throw std::runtime_error("line " + std::to_string(line) + ": unknown action " +
                                     event.action);
        // Arguments are split at white space, so an event's text, which Play takes from the first
        // word, cannot contain a space.
        for (std::string word; words >> word;)
            event.words.push_back(word);
        const std::string& a = event.action;
        const bool pointer = a == "move" || a == "down" || a == "up" || a == "click";
        // A move needs x and y; the other pointer actions need button, x and y; close needs
        // nothing; the rest need one word.
        const size_t needed = a == "move" ? 2 : pointer ? 3 : a == "close" ? 0 : 1;
        if (event.words.size() < needed)
            throw std::runtime_error("line " + std::to_string(line) + ": too few arguments");
        for (size_t i = 0; pointer && i < needed; ++i)
            Number(event.words, i, line);
        script.m_events.push_back(event);
    }
    return script;
}

bool CShellDemoScript::Play(uint32_t frame) const
{
    // The &= still makes each call after a failure, so one refused event does not stop the others.
    // A frame without events returns true.
    bool played = true;
    for (const SEvent& event : m_events)
    {
        if (event.frame != frame)
            continue;
        const auto& w = event.words;
        const std::string& a = event.action;
        if (a == "move")
            played &= PlatInjectMouseMove(Number(w, 0, event.line), Number(w, 1, event.line));
        else if (a == "down" || a == "up" || a == "click")
        {
            const uint32_t button = uint32_t(Number(w, 0, event.line));
            const int32_t x = Number(w, 1, event.line);
            const int32_t y = Number(w, 2, event.line);
            // A click passes both tests and so sends press and release at the same point within
            // one frame; "down" and "up" each pass one.
            if (a != "up")
                played &= PlatInjectMouseButton(button, true, x, y);
            if (a != "down")
                played &= PlatInjectMouseButton(button, false, x, y);
        }
        else if (a == "key" || a == "keydown" || a == "keyup")
        {
            // In the same way "key" sends press then release, both with the same modifiers.
            if (a != "keyup")
                played &= PlatInjectKey(w[0].c_str(), true, Modifiers(w));
            if (a != "keydown")
                played &= PlatInjectKey(w[0].c_str(), false, Modifiers(w));
        }
        else if (a == "text")
            played &= PlatInjectText(w[0].c_str());
        else if (a == "focus")
            played &= PlatInjectFocus(w[0] == "in");
        else if (a == "close")
            played &= PlatInjectClose();
    }
    return played;
}
