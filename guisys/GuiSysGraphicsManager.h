#pragma once

#include "core/CoreRect.h"

#include <cstdint>

class CCoreGraphic;
class CCoreScreen;
class CDrawingPipeline;
class CGameFont;
class CGameFontArchive;
class CGuiSysTextField;
class CGuiSysTextHotspot;

constexpr int32_t GUISYS_GRAPHIC_AREAS = 10;
constexpr int32_t GUISYS_FONT_SLOTS = 10;
constexpr int32_t GUISYS_NO_LAYER = -1;

// The menu system's one access point to pictures, fonts and layers: up to 10 areas of graphics
// loaded from the menu files' resource files, up to 10 font archives (an empty slot falls back
// on the default archive), and the layers the menus draw into: the menu layer, an overlay just
// above it for the hover boxes, and window layers placed between the two. Drawing goes to the
// current layer, the menu layer unless changed.
//
// Font slots: LoadFont takes 0-9, every font user 1-10. Graphic indexes, areas and slots come
// from menu files: out of range, an operation warns on the debugger output and answers 0,
// false or null. Rectangles given to EraseRect and EraseOverlayRect are screen rectangles.
class CGuiSysGraphicsManager
{
public:
    CGuiSysGraphicsManager() = default;
    CGuiSysGraphicsManager(const CGuiSysGraphicsManager&) = delete;
    CGuiSysGraphicsManager& operator=(const CGuiSysGraphicsManager&) = delete;
    ~CGuiSysGraphicsManager();

    // Set-up. CreateLayers returns the menu layer's id; both layers are byteDepth deep with
    // alpha, the size of the menu area, the overlay directly above the menu layer.
    int32_t CreateLayers(CCoreScreen* screen, CGameFontArchive* defaultArchive, int32_t x,
                         int32_t y, int32_t width, int32_t height, uint32_t byteDepth);
    int32_t DestroyLayers();
    void SetLayersActive(uint8_t active);
    void UnloadAll();

    // Graphics.
    bool LoadGraphics(const char* fileName, int32_t area);
    // The first empty area, loaded (also when loading failed); -1 when all are in use.
    int32_t LoadGraphicsInFreeArea(const char* fileName);
    void UnloadGraphics(int32_t area);
    uint32_t GetGraphicCount(int32_t area);
    CCoreGraphic* GetGraphic(int32_t index, int32_t area);
    int16_t GetGraphicX(int32_t index, int32_t area);
    int16_t GetGraphicY(int32_t index, int32_t area);
    int16_t GetGraphicWidth(int32_t index, int32_t area);
    int16_t GetGraphicHeight(int32_t index, int32_t area);
    void SetGraphicX(int32_t index, int32_t area, int16_t value);
    void SetGraphicY(int32_t index, int32_t area, int16_t value);
    // True outside the graphic's width and height.
    bool IsPixelTransparent(int32_t index, int32_t x, int32_t y, int32_t area);
    // colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; x and y come back moved
    // by the graphic's position.
    bool FindColorInGraphic(int32_t index, int32_t area, uint32_t colour, int32_t* x, int32_t* y);
    void DrawGraphic(int32_t index, int32_t x, int32_t y, int32_t area);
    void DrawGraphicClipped(int32_t index, int32_t x, int32_t y, int32_t area,
                            const CCoreRect* clip);
    // Replaces *saved by a copy of the current layer under the graphic's rectangle at x, y.
    void SaveBackground(int32_t index, int32_t x, int32_t y, int32_t area, CCoreGraphic** saved);
    void SaveAndDrawGraphic(int32_t index, int32_t x, int32_t y, int32_t area,
                            CCoreGraphic** saved);
    bool RestoreBackground(int32_t x, int32_t y, uint8_t deleteAfter, CCoreGraphic** saved);
    void EraseRect(const CCoreRect* screenRect);
    void EraseOverlayRect(const CCoreRect* screenRect);
    // Fills (no outline); colour 0xAARRGGBB.
    void DrawRectangle(const CCoreRect* rect, uint32_t colour);

    // Fonts and text.
    bool LoadFont(const char* archiveName, int32_t slot);
    CGameFont* TranslateFont(int32_t slot);
    // Saturates at 65535.
    uint16_t GetStringWidth(int32_t slot, const char* text);
    uint16_t GetFontHeight(int32_t slot);
    // Sets box's right and bottom around the text and draws the box into the overlay: filled,
    // outlined in colour, the text inside the margin.
    void DrawTextBox(CCoreRect* box, int32_t slot, const char* text, int32_t margin,
                     uint32_t colour, uint32_t fill);
    void DrawActiveTextField(int32_t argument);
    void DrawTextHotspot(CGuiSysTextHotspot* hotspot, int32_t argument);
    void DrawTextField(CGuiSysTextField* field, bool caretShown, int32_t argument);
    void BlinkTextCaret();

    // Layers.
    // A new alpha layer directly below the overlay.
    int32_t CreateOverlayLayer(int32_t x, int32_t y, int32_t width, int32_t height,
                               uint32_t byteDepth);
    void ReorderLayer(int32_t id);
    void MoveLayer(int32_t id, int32_t x, int32_t y);
    uint32_t GetLayerIndex(int32_t id);
    // Destroys the layer unless id is 0, and makes the menu layer current again.
    bool DestroyLayer(int32_t id);
    // A negative id selects the menu layer.
    void SetCurrentLayer(int32_t id);

    int32_t GetMenuLayer() const { return m_menuLayer; }
    int32_t GetCurrentLayer() const { return m_currentLayer; }
    int32_t GetOverlayLayer() const { return m_overlayLayer; }
    CDrawingPipeline* GetPipeline() const { return m_pipeline; }
    CGameFontArchive* GetFontArchive(int32_t slot) const;

private:
    struct SArea
    {
        uint32_t count = 0;
        CCoreGraphic** graphics = nullptr;
    };

    // Null, with a warning naming the operation, for an index or area out of range.
    CCoreGraphic* Find(int32_t index, int32_t area, const char* operation);
    bool IsArea(int32_t area, const char* operation) const;
    // The 1-based slot's font; null with a warning when out of range.
    CGameFont* FontOfSlot(int32_t slot);
    // A screen rectangle in the current layer's own pixels.
    CCoreRect ToCurrentLayer(const CCoreRect& screenRect);

    SArea m_areas[GUISYS_GRAPHIC_AREAS];
    CGameFontArchive* m_fonts[GUISYS_FONT_SLOTS] = {};
    int32_t m_menuLayer = GUISYS_NO_LAYER;
    int32_t m_currentLayer = GUISYS_NO_LAYER;
    int32_t m_overlayLayer = GUISYS_NO_LAYER;
    CCoreScreen* m_screen = nullptr;
    CDrawingPipeline* m_pipeline = nullptr;
    CGameFontArchive* m_defaultArchive = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// The menu system's manager, for the whole run.
extern CGuiSysGraphicsManager g_GuiSysGraphicsManager;
