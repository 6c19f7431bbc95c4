#pragma once

#include "plat/PlatMessageBox.h"

#include <string>
#include <vector>

// Takes the message boxes shown while it lives and keeps their texts, each answered OK.
class CRecordingBoxes : public IPlatMessageBoxPresenter
{
public:
    CRecordingBoxes() { PlatSetMessageBoxPresenter(this); }
    ~CRecordingBoxes() override { PlatSetMessageBoxPresenter(nullptr); }
    int32_t Show(const char* text, const char*, uint32_t) override
    {
        m_texts.push_back(text);
        return PLAT_IDOK;
    }
    std::vector<std::string> m_texts;
};
