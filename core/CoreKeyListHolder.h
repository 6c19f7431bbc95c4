#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreList.h"

class CCoreKeyboard;

// Made by the shell when the init record asks for it: an empty list and the keyboard it was
// made for. Nothing in the engine reads it.
class CCoreKeyListHolder : public CCoreAllocated
{
public:
    explicit CCoreKeyListHolder(CCoreKeyboard* keyboard) : m_keyboard(keyboard) {}
    virtual ~CCoreKeyListHolder() = default;

    CCoreKeyboard* GetKeyboard() const { return m_keyboard; }

private:
    CCoreList m_list{false};
    CCoreKeyboard* m_keyboard;
};
