/*
 * Answers questions about menu pictures from the graphics manager, with a check in front of each
 * call that the picture exists. A missing picture gives the neutral answer and a change to one is
 * dropped. Callers go through GuiSysPictures(), which prefers the source set in the context.
 */
#include "guisys/GuiSysPictures.h"

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"

namespace
{

// Asks only about pictures that are there, so a menu file's indexes never make the manager
// warn on every hit test.
class CManagerPictures : public IGuiSysPictures
{
public:
    int16_t GetX(int32_t graphic, int32_t area) override
    {
        return Exists(graphic, area) ? g_GuiSysGraphicsManager.GetGraphicX(graphic, area) : 0;
    }
    int16_t GetY(int32_t graphic, int32_t area) override
    {
        return Exists(graphic, area) ? g_GuiSysGraphicsManager.GetGraphicY(graphic, area) : 0;
    }
    int16_t GetWidth(int32_t graphic, int32_t area) override
    {
        return Exists(graphic, area) ? g_GuiSysGraphicsManager.GetGraphicWidth(graphic, area) : 0;
    }
    int16_t GetHeight(int32_t graphic, int32_t area) override
    {
        return Exists(graphic, area) ? g_GuiSysGraphicsManager.GetGraphicHeight(graphic, area) : 0;
    }
    bool IsTransparent(int32_t graphic, int32_t x, int32_t y, int32_t area) override
    {
        // A missing picture counts as transparent everywhere, so a pixel test never finds anything
        // solid in it.
        return !Exists(graphic, area) ||
               g_GuiSysGraphicsManager.IsPixelTransparent(graphic, x, y, area);
    }
    void SetX(int32_t graphic, int32_t area, int16_t x) override
    {
        if (Exists(graphic, area))
            g_GuiSysGraphicsManager.SetGraphicX(graphic, area, x);
    }
    void SetY(int32_t graphic, int32_t area, int16_t y) override
    {
        if (Exists(graphic, area))
            g_GuiSysGraphicsManager.SetGraphicY(graphic, area, y);
    }

private:
    static bool Exists(int32_t graphic, int32_t area)
    {
        // The area is checked before it is used to ask for a count. With a count of 5, graphics 0
        // to 4 exist, while -1 and 5 do not.
        return graphic >= 0 && area >= 0 && area < GUISYS_GRAPHIC_AREAS &&
               uint32_t(graphic) < g_GuiSysGraphicsManager.GetGraphicCount(area);
    }
};

} // namespace

IGuiSysPictures* GuiSysManagerPictures()
{
    // Built on the first call and kept until the program ends, so callers must not delete it.
    static CManagerPictures pictures;
    return &pictures;
}

IGuiSysPictures* GuiSysPictures()
{
    IGuiSysPictures* pictures = GuiSysContext().m_pictures;
    return pictures ? pictures : GuiSysManagerPictures();
}
