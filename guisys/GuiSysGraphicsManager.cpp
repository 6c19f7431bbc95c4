/*
 * Keeps graphics and font archives in numbered places and passes drawing on to the pipeline of the
 * screen given to CreateLayers. Graphic calls go through Find, which checks area and index, so a
 * bad number from a menu file ends in a warning and a neutral answer. Most drawing goes to
 * m_currentLayer, which other methods switch. CreateLayers has to come before any drawing; until
 * then, and after DestroyLayers, the drawing methods do nothing. Loading and unloading graphics
 * need no layers.
 */
#include "guisys/GuiSysGraphicsManager.h"

#include "guisys/GameFont.h"
#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysTextField.h"
#include "guisys/GuiSysTextHotspot.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"

#include <cstring>

CGuiSysGraphicsManager g_GuiSysGraphicsManager;

namespace
{

void Warn(const char* text)
{
    CoreDebugPrint(text);
}

// Ids are kept signed so that -1 can mean no layer; the pipeline takes them unsigned.
uint32_t LayerId(int32_t id)
{
    return static_cast<uint32_t>(id);
}

} // namespace

// Frees graphics and fonts only. The layers belong to the pipeline and are removed by
// DestroyLayers.
CGuiSysGraphicsManager::~CGuiSysGraphicsManager()
{
    UnloadAll();
}

int32_t CGuiSysGraphicsManager::CreateLayers(CCoreScreen* screen, CGameFontArchive* defaultArchive,
                                             int32_t x, int32_t y, int32_t width, int32_t height,
                                             uint32_t byteDepth)
{
    // The screen and the default archive are borrowed: neither is deleted here or in UnloadAll, so
    // the archive must outlive its use as a fallback font.
    m_screen = screen;
    m_pipeline = screen ? screen->GetPipeline() : nullptr;
    m_defaultArchive = defaultArchive;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (!m_pipeline)
    {
        Warn("CGuiSysGraphicsManager::CreateLayers  The screen has no drawing pipeline");
        return GUISYS_NO_LAYER;
    }
    // The overlay takes the menu area's size: the hover boxes are drawn into it wherever the
    // pointer is.
    m_overlayLayer = int32_t(m_pipeline->AddLayerBottom(x, y, width, height, byteDepth, 1));
    // Added second so that it lies beneath the overlay, as each call adds at the bottom. Swapping
    // the two calls would put the menus over the hover boxes.
    m_menuLayer = int32_t(m_pipeline->AddLayerBottom(x, y, width, height, byteDepth, 1));
    m_currentLayer = m_menuLayer;
    return m_menuLayer;
}

int32_t CGuiSysGraphicsManager::DestroyLayers()
{
    if (m_pipeline)
    {
        if (m_overlayLayer >= 0)
            m_pipeline->DestroyLayer(LayerId(m_overlayLayer));
        if (m_menuLayer >= 0)
            m_pipeline->DestroyLayer(LayerId(m_menuLayer));
    }
    // With the pipeline forgotten, later drawing calls return early instead of using layers that
    // are gone.
    m_pipeline = nullptr;
    m_menuLayer = m_currentLayer = m_overlayLayer = GUISYS_NO_LAYER;
    return GUISYS_NO_LAYER;
}

void CGuiSysGraphicsManager::SetLayersActive(uint8_t active)
{
    if (!m_pipeline)
        return;
    m_pipeline->SetLayerActive(LayerId(m_menuLayer), active);
    m_pipeline->SetLayerActive(LayerId(m_overlayLayer), active);
}

void CGuiSysGraphicsManager::UnloadAll()
{
    for (int32_t area = 0; area < GUISYS_GRAPHIC_AREAS; ++area)
        UnloadGraphics(area);
    // The loop variable is a reference, so the slot itself is emptied and LoadFont can fill it
    // again.
    for (CGameFontArchive*& archive : m_fonts)
    {
        delete archive;
        archive = nullptr;
    }
}

bool CGuiSysGraphicsManager::IsArea(int32_t area, const char* operation) const
{
    if (area >= 0 && area < GUISYS_GRAPHIC_AREAS)
        return true;
    char text[160];
    CoreFormat(text, sizeof text, "CGuiSysGraphicsManager::%s  area %d is out of range", operation,
               area);
    Warn(text);
    return false;
}

// The area is checked first because the index test reads that area's count. An unloaded area has a
// count of 0, so every index in it warns. Null can also come back without a warning, for a place
// the file's loading left empty.
CCoreGraphic* CGuiSysGraphicsManager::Find(int32_t index, int32_t area, const char* operation)
{
    if (!IsArea(area, operation))
        return nullptr;
    if (index >= 0 && uint32_t(index) < m_areas[area].count)
        return m_areas[area].graphics[index];
    char text[160];
    CoreFormat(text, sizeof text, "CGuiSysGraphicsManager::%s  index %d of area %d is out of range",
               operation, index, area);
    Warn(text);
    return nullptr;
}

bool CGuiSysGraphicsManager::LoadGraphics(const char* fileName, int32_t area)
{
    if (!fileName || !IsArea(area, "LoadGraphics"))
        return false;
    // A used area is never replaced; it has to be unloaded first, or its graphics would be lost
    // without being freed.
    if (m_areas[area].graphics)
    {
        char text[96];
        CoreFormat(text, sizeof text,
                   "CGuiSysGraphicsManager::LoadGraphics  :: Load Area alread used %d", area);
        Warn(text);
        return false;
    }
    char path[CORE_MAX_PATH];
    // A name exactly as long as the buffer is refused too, as the terminator needs the last byte.
    if (std::strlen(fileName) >= sizeof path)
    {
        Warn("CGuiSysGraphicsManager::LoadGraphics  The file name is too long");
        return false;
    }
    std::strcpy(path, fileName);
    FindDataFile(path, CORE_FOLDER_MENU);
    CCoreResourceFile file;
    if (!file.Open(path))
        return false;
    const uint32_t count = file.CountResources(int32_t(CORE_RESOURCE_GRA2));
    // A file without graphics counts as loaded, yet the area stays free and its count 0.
    if (count == 0)
        return true;
    auto* graphics =
        static_cast<CCoreGraphic**>(CoreAlloc(count * uint32_t(sizeof(CCoreGraphic*))));
    if (!graphics)
        return false;
    // Places that LoadResources does not fill stay null, which Find can return and UnloadGraphics
    // can delete without harm.
    std::memset(graphics, 0, count * sizeof(CCoreGraphic*));
    // The file makes graphic objects (the graphic class), each loaded in its place.
    auto** resources = reinterpret_cast<CCoreResource**>(graphics);
    file.LoadResources(resources, 0, int32_t(count), int32_t(CORE_RESOURCE_GRA2), true);
    // The loader wrote base class pointers into this same array. Each is read as such and put back
    // as a graphic pointer, which the compiler adjusts if the base part lies at another offset.
    for (uint32_t i = 0; i < count; ++i)
        graphics[i] = static_cast<CCoreGraphic*>(resources[i]);
    // Set only at the end, so a failure further up leaves the area empty and usable.
    m_areas[area] = {count, graphics};
    return true;
}

int32_t CGuiSysGraphicsManager::LoadGraphicsInFreeArea(const char* fileName)
{
    for (int32_t area = 0; area < GUISYS_GRAPHIC_AREAS; ++area)
    {
        if (m_areas[area].count == 0 && !m_areas[area].graphics)
        {
            // The result is dropped, so callers tell a failed load by a GetGraphicCount of 0. With
            // areas 0 and 1 in use, a failed load returns 2, and the next call tries 2 again.
            LoadGraphics(fileName, area);
            return area;
        }
    }
    return -1;
}

// The graphics are owned by their area, so pointers from GetGraphic are dangling after this.
void CGuiSysGraphicsManager::UnloadGraphics(int32_t area)
{
    if (!IsArea(area, "UnloadGraphics"))
        return;
    SArea& slot = m_areas[area];
    for (uint32_t i = 0; i < slot.count; ++i)
        delete slot.graphics[i];
    CoreFree(slot.graphics);
    slot = {};
}

uint32_t CGuiSysGraphicsManager::GetGraphicCount(int32_t area)
{
    return IsArea(area, "GetGraphicCount") ? m_areas[area].count : 0;
}

CCoreGraphic* CGuiSysGraphicsManager::GetGraphic(int32_t index, int32_t area)
{
    return Find(index, area, "GetGraphic");
}

// A missing graphic gives 0, which can't be told from a real position of 0; the other getters work
// alike.
int16_t CGuiSysGraphicsManager::GetGraphicX(int32_t index, int32_t area)
{
    CCoreGraphic* graphic = Find(index, area, "GetGraphicX");
    return graphic ? graphic->GetHeader().x : 0;
}

int16_t CGuiSysGraphicsManager::GetGraphicY(int32_t index, int32_t area)
{
    CCoreGraphic* graphic = Find(index, area, "GetGraphicY");
    return graphic ? graphic->GetHeader().y : 0;
}

int16_t CGuiSysGraphicsManager::GetGraphicWidth(int32_t index, int32_t area)
{
    CCoreGraphic* graphic = Find(index, area, "GetGraphicWidth");
    return graphic ? graphic->GetHeader().width : 0;
}

int16_t CGuiSysGraphicsManager::GetGraphicHeight(int32_t index, int32_t area)
{
    CCoreGraphic* graphic = Find(index, area, "GetGraphicHeight");
    return graphic ? graphic->GetHeader().height : 0;
}

void CGuiSysGraphicsManager::SetGraphicX(int32_t index, int32_t area, int16_t value)
{
    // SetPosition takes both coordinates, so the current y is passed back unchanged.
    if (CCoreGraphic* graphic = Find(index, area, "SetGraphicX"))
        graphic->SetPosition(value, graphic->GetHeader().y);
}

void CGuiSysGraphicsManager::SetGraphicY(int32_t index, int32_t area, int16_t value)
{
    if (CCoreGraphic* graphic = Find(index, area, "SetGraphicY"))
        graphic->SetPosition(graphic->GetHeader().x, value);
}

bool CGuiSysGraphicsManager::IsPixelTransparent(int32_t index, int32_t x, int32_t y, int32_t area)
{
    // A graphic that is not there is all transparent, as is every point outside a graphic.
    CCoreGraphic* graphic = Find(index, area, "IsPixelTransparent");
    // x and y count from the graphic's own corner. In a graphic 32 wide, x = 32 is already outside
    // and never reaches the graphic's own test.
    if (!graphic || x < 0 || y < 0 || x >= graphic->GetHeader().width ||
        y >= graphic->GetHeader().height)
        return true;
    return graphic->IsPixelTransparent(x, y);
}

bool CGuiSysGraphicsManager::FindColorInGraphic(int32_t index, int32_t area, uint32_t colour,
                                                int32_t* x, int32_t* y)
{
    CCoreGraphic* graphic = Find(index, area, "FindColorInGraphic");
    uint32_t foundX = 0, foundY = 0;
    // The colour 0xFF102030 is split into red 0x30, green 0x20, blue 0x10 and alpha 0xFF. A match
    // at 5, 7 in a graphic positioned at 100, 50 comes back as 105, 57; without a match x and y
    // are left alone.
    if (!graphic || !x || !y ||
        !graphic->FindColor(&foundX, &foundY, colour & 0xFF, colour >> 8 & 0xFF,
                            colour >> 16 & 0xFF, colour >> 24 & 0xFF, 0))
        return false;
    *x = int32_t(foundX) + graphic->GetHeader().x;
    *y = int32_t(foundY) + graphic->GetHeader().y;
    return true;
}

void CGuiSysGraphicsManager::DrawGraphic(int32_t index, int32_t x, int32_t y, int32_t area)
{
    DrawGraphicClipped(index, x, y, area, nullptr);
}

void CGuiSysGraphicsManager::DrawGraphicClipped(int32_t index, int32_t x, int32_t y, int32_t area,
                                                const CCoreRect* clip)
{
    CCoreGraphic* graphic = Find(index, area, "DrawGraphic");
    if (graphic && m_pipeline)
        m_pipeline->DrawGraphicTransparent(LayerId(m_currentLayer), graphic, x, y, clip);
}

void CGuiSysGraphicsManager::SaveBackground(int32_t index, int32_t x, int32_t y, int32_t area,
                                            CCoreGraphic** saved)
{
    CCoreGraphic* graphic = Find(index, area, "SaveBackground");
    if (!graphic || !saved || !m_pipeline)
        return;
    // The old copy is deleted, so *saved must start as null or hold a graphic the caller owns. An
    // early return above leaves it as it was.
    delete *saved;
    CCoreRect rect;
    CDrawingPipeline::GetGraphicRect(graphic, &rect, int16_t(x), int16_t(y));
    *saved = m_pipeline->CreateGraphicFromLayer(LayerId(m_currentLayer), &rect);
}

void CGuiSysGraphicsManager::SaveAndDrawGraphic(int32_t index, int32_t x, int32_t y, int32_t area,
                                                CCoreGraphic** saved)
{
    // Saving comes first; otherwise the copy would hold the graphic just drawn and restoring would
    // not remove it.
    SaveBackground(index, x, y, area, saved);
    DrawGraphic(index, x, y, area);
}

// x and y must be those given when saving, since they are not kept with the copy. With deleteAfter
// 0 the copy stays the caller's and can be restored again.
bool CGuiSysGraphicsManager::RestoreBackground(int32_t x, int32_t y, uint8_t deleteAfter,
                                               CCoreGraphic** saved)
{
    if (!saved || !*saved)
        return false;
    if (m_pipeline)
        m_pipeline->DrawGraphic(LayerId(m_currentLayer), *saved, x, y, nullptr);
    if (deleteAfter)
    {
        delete *saved;
        *saved = nullptr;
    }
    return true;
}

// For a layer at 100, 50, the screen rectangle 120, 60, 140, 90 becomes 20, 10, 40, 40. If the
// layer is not found, the rectangle comes back unchanged.
CCoreRect CGuiSysGraphicsManager::ToCurrentLayer(const CCoreRect& screenRect)
{
    int32_t x = 0, y = 0;
    if (CLayer* layer = m_pipeline ? m_pipeline->FindLayer(LayerId(m_currentLayer)) : nullptr)
    {
        x = layer->GetScreenRect().left;
        y = layer->GetScreenRect().top;
    }
    return {screenRect.left - x, screenRect.top - y, screenRect.right - x, screenRect.bottom - y};
}

void CGuiSysGraphicsManager::EraseRect(const CCoreRect* screenRect)
{
    if (!screenRect || !m_pipeline)
        return;
    const CCoreRect local = ToCurrentLayer(*screenRect);
    m_pipeline->EraseRect(LayerId(m_currentLayer), &local, nullptr);
}

void CGuiSysGraphicsManager::EraseOverlayRect(const CCoreRect* screenRect)
{
    if (!screenRect || !m_pipeline)
        return;
    // Moved by the current layer's position, as the menus' erasing expects.
    const CCoreRect local = ToCurrentLayer(*screenRect);
    m_pipeline->EraseRect(LayerId(m_overlayLayer), &local, nullptr);
}

void CGuiSysGraphicsManager::DrawRectangle(const CCoreRect* rect, uint32_t colour)
{
    // A rectangle without width or height is skipped. Unlike in EraseRect, rect is already in the
    // layer's own pixels and is not moved.
    if (!rect || !m_pipeline || rect->left == rect->right || rect->top == rect->bottom)
        return;
    m_pipeline->FillRect(LayerId(m_currentLayer), rect, colour);
}
