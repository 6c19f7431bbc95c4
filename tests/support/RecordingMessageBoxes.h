#pragma once

#include "plat/PlatMessageBox.h"

#include <string>
#include <vector>

// Records the message boxes shown while it lives, each answered OK.
class CRecordedMessageBoxes : public IPlatMessageBoxPresenter
{
public:
    struct SBox
    {
        std::string text;
        std::string caption;
    };

    CRecordedMessageBoxes() { PlatSetMessageBoxPresenter(this); }
    ~CRecordedMessageBoxes() override { PlatSetMessageBoxPresenter(nullptr); }
    int32_t Show(const char* text, const char* caption, uint32_t) override
    {
        m_boxes.push_back({text, caption});
        return PLAT_IDOK;
    }

    // The texts of the boxes, in the order shown.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SBox& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }

    std::vector<SBox> m_boxes;
};
