/*
 * Loads one picture at a time from the picture file and draws it into a layer of the surface's
 * pipeline, keeping the user's choice in the options. The constructor restores the saved choice
 * through SetBackground, which later changes also go through. After Unload the layer is -1, so
 * CanDraw fails and SetBackground does nothing.
 */
#include "game/Background.h"

#include "core/CoreDebug.h"
#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayBoard.h"
#include "game/PlaySurface.h"

namespace
{
const std::string& KeyOf(const CPlaySurface* surface)
{
    // The fallback is static because a reference to it is returned.
    static const std::string none;
    return surface && surface->m_handlers ? surface->m_handlers->m_registryKeyPath : none;
}
} // namespace

CBackground::CBackground(const CPlaySurface* surface, int32_t layer)
    : m_surface(surface), m_layer(layer)
{
    m_pictures.Open("Background.gra");
    // Fewer than two pictures leave no choice: picture 0 is shown when there is one.
    const int32_t saved = ReadSavedIndex();
    const int32_t choices = GetPictureCount() - 1;
    const int32_t index = saved >= 0 && saved < choices ? saved : 0;
    // Written here as well because SaveIndex refuses index 0 when the file holds a single picture.
    WriteOptionDword(KeyOf(m_surface), "Background", uint32_t(index));
    SetBackground(index);
}

CBackground::~CBackground()
{
    Unload();
}

bool CBackground::CanDraw() const
{
    return m_surface && m_surface->m_pipeline && m_layer >= 0 && m_pictures.IsOpen();
}

void CBackground::SetBackground(int32_t index)
{
    if (!CanDraw())
        return;
    // The last picture is shown without being saved: with five pictures, 0 to 3 are stored, while
    // 4 leaves the user's earlier choice for RestoreSavedBackground.
    SaveIndex(index);
    m_index = index;
    if (std::unique_ptr<CCoreGraphic> picture = m_pictures.Load(index))
        m_surface->m_pipeline->DrawGraphic(uint32_t(m_layer), picture.get(), 0, 0, nullptr);
    else
        CoreDebugPrint2("Background.gra", "CBackground::SetBackground no such picture");
    if (IPlayBoard* board = m_surface->m_handlers ? m_surface->m_handlers->m_playBoard : nullptr)
        board->Redraw();
    if (m_onChange)
        m_onChange(index);
}

void CBackground::SaveIndex(int32_t index)
{
    if (index >= 0 && index < GetPictureCount() - 1)
        WriteOptionDword(KeyOf(m_surface), "Background", uint32_t(index));
}

int32_t CBackground::ReadSavedIndex() const
{
    const int64_t value = ReadOptionDwordIfPresent(KeyOf(m_surface), "Background");
    // Values that do not fit an int32_t index count as not saved.
    return value >= 0 && value < INT32_MAX ? int32_t(value) : -1;
}

void CBackground::RestoreSavedBackground()
{
    // Acts only while the last picture is showing; a user's choice on screen is left alone.
    if (m_index < GetPictureCount() - 1)
        return;
    const int32_t saved = ReadSavedIndex();
    SetBackground(saved >= 0 && saved < GetPictureCount() - 1 ? saved : 0);
}

void CBackground::Unload()
{
    m_pictures.Close();
    m_index = -1;
    m_layer = -1;
}
