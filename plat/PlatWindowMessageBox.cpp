/*
 * Shows message boxes through SDL and hands a box that SDL cannot show to the headless path. The
 * presenter is a static object, so the pointer given out stays valid while it is installed.
 */
#include "plat/PlatWindowMessageBox.h"

#include "plat/PlatAnsiText.h"
#include "plat/PlatMessageBox.h"
#include "plat/PlatVideo.h"

#include <SDL.h>

namespace
{
class CWindowMessageBoxes : public IPlatMessageBoxPresenter
{
public:
    // The third argument is ignored: a box that was shown answers PLAT_IDOK.
    int32_t Show(const char* text, const char* caption, uint32_t) override
    {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, PlatAnsiToUtf8(caption).c_str(),
                                     PlatAnsiToUtf8(text).c_str(), nullptr) == 0)
            return PLAT_IDOK;
        return PlatHeadlessMessageBox(text, caption);
    }
};

CWindowMessageBoxes s_boxes;
} // namespace

void PlatUseWindowMessageBoxes()
{
    if (!PlatIsHeadless())
        PlatSetMessageBoxPresenter(&s_boxes);
}

void PlatStopWindowMessageBoxes()
{
    PlatSetMessageBoxPresenter(nullptr);
}
