/*
 * Reads a text script of timed input and plays it through the injecting functions. Each line holds
 * a frame number, an action and its arguments. Read loads the file and hands it to Parse, which
 * checks every line and builds the event list; Play then injects the events of the frame it is
 * given, in file order. Play removes nothing, so asking for the same frame twice injects its
 * events twice.
 */
#include "plat/PlatInputScript.h"

#include "plat/PlatInput.h"
#include "plat/PlatMessages.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace
{
bool ParseNumber(const std::string& word, int32_t* value)
{
    // The whole word must be a number: "12x" stops before its end and fails, as does a value
    // beyond int32_t. A minus sign is accepted, so callers check the sign where it matters.
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, *value);
    return error == std::errc() && stop == end;
}

uint32_t Modifiers(const std::vector<std::string>& words)
{
    uint32_t modifiers = 0;
    // Word 0 is the key's name, so modifiers start at word 1; words that are not modifiers are
    // passed over.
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

bool Fail(std::string* error, int32_t line, const std::string& what)
{
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
}
} // namespace

bool CPlatInputScript::Read(const std::string& path, CPlatInputScript* script, std::string* error)
{
    std::ifstream in(path);
    if (!in)
    {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), script, error);
}

bool CPlatInputScript::Parse(const std::string& source, CPlatInputScript* script,
                             std::string* error)
{
    std::istringstream in(source);
    // These names must match the branches in Play: one added only here would parse and then do
    // nothing.
    static const char* const s_actions[] = {"move",    "down",  "up",   "click", "key",
                                            "keydown", "keyup", "text", "focus", "close"};
    // Events gather in a local script, so on an error the caller's script keeps its old contents.
    CPlatInputScript read;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        // Everything from "#" on is a comment. Without one, find gives npos and substr keeps the
        // whole line.
        std::istringstream words(text.substr(0, text.find('#')));
        SEvent event;
        std::string frame;
        if (!(words >> frame))
            continue;
        int32_t frameNumber = 0;
        // The sign is checked before the cast, which would turn -1 into a huge frame number.
        if (!ParseNumber(frame, &frameNumber) || frameNumber < 0)
            return Fail(error, line, "not a number: " + frame);
        event.frame = static_cast<uint32_t>(frameNumber);
        if (!(words >> event.action))
            return Fail(error, line, "no action");
        bool known = false;
        for (const char* action : s_actions)
            known = known || event.action == action;
        if (!known)
            return Fail(error, line, "unknown action " + event.action);
        for (std::string word; words >> word;)
            event.words.push_back(word);
        const std::string& a = event.action;
        const bool pointer = a == "move" || a == "down" || a == "up" || a == "click";
        // Play indexes words and numbers without checking, so this minimum protects it. "10 click
        // 1 200 150" needs three arguments and stores 1, 200 and 150: the button, x and y.
        const size_t needed = a == "move" ? 2 : pointer ? 3 : a == "close" ? 0 : 1;
        if (event.words.size() < needed)
            return Fail(error, line, "too few arguments");
        for (size_t i = 0; pointer && i < needed; ++i)
        {
            int32_t number = 0;
            if (!ParseNumber(event.words[i], &number))
                return Fail(error, line, "not a number: " + event.words[i]);
            event.numbers.push_back(number);
        }
        read.m_events.push_back(event);
    }
    *script = std::move(read);
    return true;
}

// True when every event of the frame was queued, and also when the frame has none. For "focus",
// any word but "in" means the focus is lost.
bool CPlatInputScript::Play(uint32_t frame) const
{
    // Results are joined with &=, which does not short-circuit, so a failed event does not stop
    // the later ones.
    bool played = true;
    for (const SEvent& event : m_events)
    {
        if (event.frame != frame)
            continue;
        const auto& w = event.words;
        const auto& n = event.numbers;
        const std::string& a = event.action;
        if (a == "move")
            played &= PlatInjectMouseMove(n[0], n[1]);
        else if (a == "down" || a == "up" || a == "click")
        {
            const uint32_t button = static_cast<uint32_t>(n[0]);
            // A click passes both tests and so presses and releases within one frame, in that
            // order; "key" does the same below.
            if (a != "up")
                played &= PlatInjectMouseButton(button, true, n[1], n[2]);
            if (a != "down")
                played &= PlatInjectMouseButton(button, false, n[1], n[2]);
        }
        else if (a == "key" || a == "keydown" || a == "keyup")
        {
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
