#pragma once

#include "core/CorePixelFormat.h"
#include "core/CoreRect.h"

#include <cstdint>

class CCoreSurface;

// Copies a rectangle of one surface onto another whatever their pixel formats. With
// transparent set, a source with alpha is drawn over what the destination holds. The
// rectangles lie inside their surfaces and have one size; nothing is scaled.
bool BltSurface(CCoreSurface* source, CCoreSurface* dest, const CCoreRect* sourceRect,
                const CCoreRect* destRect, bool transparent);

// Each size is the rectangle's, or the surface's for a null rectangle.
void GetBltSizes(const CCoreRect* sourceRect, int32_t* sourceWidth, int32_t* sourceHeight,
                 const CCoreSurface* source, const CCoreRect* destRect, int32_t* destWidth,
                 int32_t* destHeight, const CCoreSurface* dest);

bool IsFormat565(const CCorePixelFormat* format);
bool IsFormat24A(const CCorePixelFormat* format);

enum class ECoreFormatClass
{
    Bits32,
    Bits24,
    Bits24A,
    Bits565,
    Bits555,
    Bits8,
    Other
};

ECoreFormatClass CoreFormatClass(const CCorePixelFormat& format);

using CoreBlitKernel = bool (*)(CCoreSurface* source, CCoreSurface* dest,
                                const CCoreRect* sourceRect, const CCoreRect* destRect);

enum class ECoreBltRouteKind
{
    None,       // no entry: false, nothing done
    SurfaceBlt, // the destination's own copy; name is its place on the debugger output
    ResultBlt,  // the destination's own copy, its result returned without a debugger line
    Kernel
};

struct CCoreBltRoute
{
    ECoreBltRouteKind kind = ECoreBltRouteKind::None;
    CoreBlitKernel kernel = nullptr;
    const char* name = "";
};

// The dispatcher's choice for a pair of formats, decided on the formats alone.
CCoreBltRoute CoreChooseBltRoute(const CCorePixelFormat& source, const CCorePixelFormat& dest,
                                 bool transparent);
