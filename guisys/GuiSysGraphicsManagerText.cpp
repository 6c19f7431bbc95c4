// The graphics manager's fonts, text and layers.

#include "guisys/GuiSysGraphicsManager.h"

#include "guisys/GameFont.h"
#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysTextField.h"
#include "guisys/GuiSysTextHotspot.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/DrawingPipeline.h"

#include <cstdint>

namespace
{

void Warn(const char* text)
{
    CoreDebugPrint(text);
}

uint32_t LayerId(int32_t id)
{
    return static_cast<uint32_t>(id);
}

} // namespace

// Takes the 0-based slot of LoadFont and gives null for an empty one, with neither a warning nor
// the default archive.
CGameFontArchive* CGuiSysGraphicsManager::GetFontArchive(int32_t slot) const
{
    return slot >= 0 && slot < GUISYS_FONT_SLOTS ? m_fonts[slot] : nullptr;
}

// Slots count from 0 here but from 1 in the text calls: an archive loaded into slot 0 is drawn
// with as font 1. A filled slot is refused, not replaced; only UnloadAll empties it.
bool CGuiSysGraphicsManager::LoadFont(const char* archiveName, int32_t slot)
{
    char text[400];
    if (slot < 0 || slot >= GUISYS_FONT_SLOTS)
    {
        CoreFormat(text, sizeof text, "CGuiSysGraphicsManager::LoadFont iSlot %d  is out of range",
                   slot);
        Warn(text);
        return false;
    }
    if (m_fonts[slot])
    {
        CoreFormat(text, sizeof text,
                   "CGuiSysGraphicsManager::LoadFont  Trying to load over slot %d with font %s",
                   slot, archiveName ? archiveName : "");
        Warn(text);
        return false;
    }
    if (!archiveName)
        return false;
    auto* archive = new CGameFontArchive;
    if (!archive)
        return false;
    char folder[CORE_MAX_PATH] = "";
    GetFolderPath(folder, CORE_FOLDER_FONTS, false);
    if (!archive->ReadArchiveFile(archiveName, folder))
    {
        // The slot stays empty, so its texts fall back on the default archive's font.
        delete archive;
        return false;
    }
    m_fonts[slot] = archive;
    return true;
}

CGameFont* CGuiSysGraphicsManager::FontOfSlot(int32_t slot)
{
    // Widened to 64 bits so that taking 1 from the lowest 32-bit number can't overflow. The
    // warning prints the index after the subtraction: slot 11 is reported as 10.
    const int64_t index = int64_t(slot) - 1;
    if (index < 0 || index >= GUISYS_FONT_SLOTS)
    {
        char text[96];
        CoreFormat(text, sizeof text,
                   "CGuiSysGraphicsManager::TranslateFont iSlot %d  is out of range",
                   int32_t(index));
        Warn(text);
        return nullptr;
    }
    CGameFontArchive* archive = m_fonts[index] ? m_fonts[index] : m_defaultArchive;
    return archive ? archive->GetNextFont(nullptr) : nullptr;
}

CGameFont* CGuiSysGraphicsManager::TranslateFont(int32_t slot)
{
    return FontOfSlot(slot);
}

uint16_t CGuiSysGraphicsManager::GetStringWidth(int32_t slot, const char* text)
{
    CGameFont* font = FontOfSlot(slot);
    if (!font || !text)
        return 0;
    uint32_t width = 0;
    // Stops adding once the limit is reached, so a very long text can't wrap the sum. A width of
    // 70000 gives 65535, where a plain cast would give 4464.
    for (const char* at = text; *at && width < UINT16_MAX; ++at)
        width += uint32_t(font->GetCharAdvance(static_cast<uint8_t>(*at)));
    return uint16_t(width < UINT16_MAX ? width : UINT16_MAX);
}

uint16_t CGuiSysGraphicsManager::GetFontHeight(int32_t slot)
{
    CGameFont* font = FontOfSlot(slot);
    return font ? uint16_t(font->GetLineHeight()) : 0;
}

void CGuiSysGraphicsManager::DrawTextBox(CCoreRect* box, int32_t slot, const char* text,
                                         int32_t margin, uint32_t colour, uint32_t fill)
{
    if (!box || !text)
        return;
    CGameFont* font = FontOfSlot(slot);
    if (!font)
    {
        char message[400];
        CoreFormat(message, sizeof message, "Error Trying to use Font# %d  With String::%s", slot,
                   text);
        Warn(message);
        return;
    }
    // The size is set before the pipeline is checked, so the caller gets it even when nothing can
    // be drawn. With left 10, margin 3 and a text 50 wide, right becomes 10 + 6 + 50 = 66.
    box->right = box->left + 2 * margin + GetStringWidth(slot, text);
    box->bottom = box->top + 2 * margin + font->GetLineHeight();
    if (!m_pipeline)
        return;
    const uint32_t overlay = LayerId(m_overlayLayer);
    // Fill, outline and text go in this order because each is drawn over the one before; filling
    // later would cover the text.
    m_pipeline->FillRect(overlay, box, fill);
    m_pipeline->DrawRectangle(overlay, box, colour);
    m_pipeline->DrawText(overlay, font, box->left + margin, box->top + margin, text, 0, nullptr,
                         colour);
}

// The leading :: picks the free function of the same name; without it the name would find this
// method. BlinkTextCaret does the same.
void CGuiSysGraphicsManager::DrawActiveTextField(int32_t argument)
{
    ::DrawActiveTextField(argument, LayerId(m_currentLayer), m_pipeline);
}

void CGuiSysGraphicsManager::DrawTextHotspot(CGuiSysTextHotspot* hotspot, int32_t argument)
{
    if (hotspot)
        hotspot->Draw(LayerId(m_currentLayer), m_pipeline, argument);
}

void CGuiSysGraphicsManager::DrawTextField(CGuiSysTextField* field, bool caretShown,
                                           int32_t argument)
{
    if (field)
        field->Draw(caretShown, argument, LayerId(m_currentLayer), m_pipeline);
}

void CGuiSysGraphicsManager::BlinkTextCaret()
{
    ::BlinkTextCaret(LayerId(m_currentLayer), m_pipeline);
}

// Each new layer is put directly below the overlay, so it lies above the window layers made
// earlier while the hover boxes stay on top.
int32_t CGuiSysGraphicsManager::CreateOverlayLayer(int32_t x, int32_t y, int32_t width,
                                                   int32_t height, uint32_t byteDepth)
{
    if (!m_pipeline || m_overlayLayer < 0)
    {
        Warn("CGuiSysGraphicsManager::CreateOverlayLayer  There are no menu layers");
        return GUISYS_NO_LAYER;
    }
    const uint32_t id =
        m_pipeline->InsertLayerBefore(LayerId(m_overlayLayer), x, y, width, height, byteDepth, 1);
    // A failed insert is turned into the manager's own -1, and nothing is reordered.
    if (id == CORE_NO_LAYER)
        return GUISYS_NO_LAYER;
    m_pipeline->ReorderLayerAfter(id, LayerId(m_overlayLayer));
    return int32_t(id);
}

// Brings a window layer to the front of the other windows, yet still under the overlay.
void CGuiSysGraphicsManager::ReorderLayer(int32_t id)
{
    if (m_pipeline)
        m_pipeline->ReorderLayerAfter(LayerId(id), LayerId(m_overlayLayer));
}

void CGuiSysGraphicsManager::MoveLayer(int32_t id, int32_t x, int32_t y)
{
    // Positions are cut to 16 bits, so they have to lie within -32768 to 32767.
    if (m_pipeline)
        m_pipeline->MoveLayer(LayerId(id), int16_t(x), int16_t(y));
}

uint32_t CGuiSysGraphicsManager::GetLayerIndex(int32_t id)
{
    // Without a pipeline the answer is 0, which does not prove that the layer exists.
    return m_pipeline ? m_pipeline->GetLayerIndex(LayerId(id)) : 0;
}

bool CGuiSysGraphicsManager::DestroyLayer(int32_t id)
{
    // Negative ids are skipped as well as 0, so GUISYS_NO_LAYER can be passed. The menu layer and
    // the overlay belong to DestroyLayers, which also clears their stored ids.
    if (id > 0 && m_pipeline)
        m_pipeline->DestroyLayer(LayerId(id));
    // Done even when nothing was destroyed, so drawing never stays aimed at the layer just
    // removed.
    m_currentLayer = m_menuLayer;
    return true;
}

void CGuiSysGraphicsManager::SetCurrentLayer(int32_t id)
{
    // The id is not checked against the pipeline. Passing GUISYS_NO_LAYER returns drawing to the
    // menu layer.
    m_currentLayer = id < 0 ? m_menuLayer : id;
}
