#pragma once

#include <cstdint>

constexpr uint32_t PLAT_MB_OK = 0x00000000;
constexpr int32_t PLAT_IDOK = 1;

// Shows message boxes. The window layer installs one that shows a real box; without one (and
// always in headless runs, where a box would wait forever for a person) the text goes to
// standard error and to "messages.log" in the user home, and the box counts as answered OK.
class IPlatMessageBoxPresenter
{
public:
    virtual ~IPlatMessageBoxPresenter() = default;
    virtual int32_t Show(const char* text, const char* caption, uint32_t type) = 0;
};

int32_t PlatMessageBox(const char* text, const char* caption, uint32_t type);

// Null restores the headless presenter. The presenter must outlive its use.
void PlatSetMessageBoxPresenter(IPlatMessageBoxPresenter* presenter);

// The headless box itself, for a presenter that could not show its own.
int32_t PlatHeadlessMessageBox(const char* text, const char* caption);
