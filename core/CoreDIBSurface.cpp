/*
 * Implements a surface over a bitmap that Initialize creates and ReleaseSurface gives up. Lock and
 * Blt refuse to work while there is no bitmap. Attach creates none: it only records a size and a
 * requested format.
 */
#include "core/CoreDIBSurface.h"

CCoreDIBSurface::~CCoreDIBSurface()
{
    ReleaseSurface();
}

bool CCoreDIBSurface::Attach(CPlatDisplaySurface* source, const CCorePixelFormat* format)
{
    CPlatSurfaceDesc desc;
    if (source && source->GetSurfaceDesc(&desc) == DD_OK)
    {
        m_width = desc.width;
        m_height = desc.height;
    }
    // The result is false in every case, as the source is read for its size and not kept.
    m_requestedFormat = format ? *format : m_actualFormat;
    return false;
}

bool CCoreDIBSurface::Initialize(uint32_t width, uint32_t height, const CCorePixelFormat* format)
{
    if (!format)
        return false;
    // The earlier bitmap goes first, so a failed creation leaves the surface without one.
    ReleaseSurface();
    m_requestedFormat = *format;
    if (CPlatDisplaySurface::CreateDibSection(width, height, *format, &m_dib) != DD_OK)
    {
        m_dib = nullptr;
        return false;
    }
    CPlatSurfaceDesc desc;
    m_dib->GetSurfaceDesc(&desc);
    m_width = width;
    m_height = height;
    m_pitch = desc.pitch;
    m_actualFormat = m_requestedFormat;
    return true;
}

uint8_t* CCoreDIBSurface::Lock(const CCoreRect* rect, uint32_t)
{
    CPlatSurfaceDesc desc;
    if (!m_dib || m_dib->Lock(rect, &desc) != DD_OK)
        return nullptr;
    return desc.surface;
}

void CCoreDIBSurface::Unlock(const CCoreRect* rect)
{
    if (m_dib)
        m_dib->Unlock(rect);
}

bool CCoreDIBSurface::Blt(const CCoreRect* destRect, CCoreSurface* source,
                          const CCoreRect* sourceRect, uint8_t)
{
    if (!m_dib || !source || !source->GetDisplaySurface())
        return false;
    // A copy of the source rectangle's size to the destination's top left corner.
    const CCoreRect from =
        sourceRect ? *sourceRect
                   : CCoreRect{0, 0, int32_t(source->GetWidth()), int32_t(source->GetHeight())};
    const CCoreRect at = destRect ? *destRect : CCoreRect{0, 0, 0, 0};
    // A 30 by 20 source sent to a destination at (100, 50) covers (100, 50, 130, 70); the
    // destination's own right and bottom play no part.
    const CCoreRect to{at.left, at.top, at.left + (from.right - from.left),
                       at.top + (from.bottom - from.top)};
    return m_dib->Blt(&to, source->GetDisplaySurface(), &from) == DD_OK;
}

void CCoreDIBSurface::ReleaseSurface()
{
    if (m_dib)
        m_dib->Release();
    // Cleared so that a second call, or the destructor, does not release the bitmap again.
    m_dib = nullptr;
}
