/*
 * Picks a way to copy between two surfaces from their pixel formats and then carries it out.
 * CoreFormatClass reduces each format to a class, and CoreChooseBltRoute turns the pair of classes
 * into a route: a kernel, the destination's own Blt, or nothing. BltSurface follows that route and
 * returns false when there is none. Choosing touches no surface, so a route can be examined
 * without drawing. GetBltSizes stands apart from the choice and serves the shared kernel loop.
 */
#include "core/CoreBlitter.h"

#include "core/CoreBlitKernels.h"
#include "core/CoreDebug.h"
#include "core/CoreSurface.h"

bool IsFormat565(const CCorePixelFormat* format)
{
    // Only the low byte of bitDepth counts as the depth, here and in the other format tests. A
    // 16-bit format with these colour masks but a non-zero alpha mask is not 565.
    return (format->bitDepth & 0xFF) == 16 && format->alphaMask == 0 && format->redMask == 0xF800 &&
           format->greenMask == 0x07E0 && format->blueMask == 0x001F;
}

bool IsFormat24A(const CCorePixelFormat* format)
{
    // Recognised by a depth of 24 combined with the colour masks of a 555 pixel; the alpha mask is
    // not examined.
    return (format->bitDepth & 0xFF) == 24 && format->redMask == 0x7C00 &&
           format->greenMask == 0x03E0 && format->blueMask == 0x001F;
}

ECoreFormatClass CoreFormatClass(const CCorePixelFormat& format)
{
    switch (format.bitDepth & 0xFF)
    {
    case 32:
        return ECoreFormatClass::Bits32;
    case 24:
        return IsFormat24A(&format) ? ECoreFormatClass::Bits24A : ECoreFormatClass::Bits24;
    case 16:
        // There is no mask check for 555: a 16-bit format that fails the 565 test lands there
        // whatever its masks are.
        return IsFormat565(&format) ? ECoreFormatClass::Bits565 : ECoreFormatClass::Bits555;
    case 8:
        return ECoreFormatClass::Bits8;
    default:
        return ECoreFormatClass::Other;
    }
}

void GetBltSizes(const CCoreRect* sourceRect, int32_t* sourceWidth, int32_t* sourceHeight,
                 const CCoreSurface* source, const CCoreRect* destRect, int32_t* destWidth,
                 int32_t* destHeight, const CCoreSurface* dest)
{
    const auto size =
        [](const CCoreRect* rect, const CCoreSurface* surface, int32_t* width, int32_t* height)
    {
        // right and bottom are exclusive, so left 10 and right 74 give a width of 64. Subtracting
        // in 64 bits avoids signed overflow with extreme coordinates. An inverted rectangle gives
        // a negative size, for which the loops of CoreBlitLoop run no iteration.
        if (rect)
        {
            *width = int32_t(int64_t(rect->right) - rect->left);
            *height = int32_t(int64_t(rect->bottom) - rect->top);
        }
        else
        {
            *width = int32_t(surface->GetWidth());
            *height = int32_t(surface->GetHeight());
        }
    };
    size(sourceRect, source, sourceWidth, sourceHeight);
    size(destRect, dest, destWidth, destHeight);
}

namespace
{
using C = ECoreFormatClass;

CCoreBltRoute Kernel(CoreBlitKernel kernel)
{
    return {ECoreBltRouteKind::Kernel, kernel, ""};
}

CCoreBltRoute Surface(const char* name)
{
    return {ECoreBltRouteKind::SurfaceBlt, nullptr, name};
}

CCoreBltRoute Result()
{
    return {ECoreBltRouteKind::ResultBlt, nullptr, ""};
}

CCoreBltRoute PaletteRoute(C to, bool transparent)
{
    switch (to)
    {
    case C::Bits32:
        return Kernel(transparent ? AlphaBlt8To32 : Blt8To32);
    case C::Bits24:
        return Kernel(Blt8To24);
    case C::Bits565:
    case C::Bits555:
        return Kernel(transparent ? AlphaBlt8To16 : Blt8To16);
    case C::Bits8:
        return Result();
    // The empty route has kind None, which BltSurface answers with false.
    default:
        return {};
    }
}

CCoreBltRoute PlainRoute(C from, C to)
{
    // The rows below are filled by position, so their entries must keep this order. Two swapped
    // kernels would still compile, and would write pixels in the wrong layout.
    struct CRow
    {
        CCoreBltRoute to32, to24, to24A, to565, to555;
    };
    const auto pick = [to](const CRow& row) -> CCoreBltRoute
    {
        switch (to)
        {
        case C::Bits32:
            return row.to32;
        case C::Bits24:
            return row.to24;
        case C::Bits24A:
            return row.to24A;
        case C::Bits565:
            return row.to565;
        case C::Bits555:
            return row.to555;
        default:
            return {};
        }
    };
    switch (from)
    {
    case C::Bits32:
        return pick({Surface("Blt32To32"), Kernel(Blt32To24), Kernel(Blt32To24A),
                     Kernel(Blt32To565), Kernel(Blt32To555)});
    case C::Bits24A:
        return pick({Kernel(Blt24ATo32), Kernel(Blt24ATo24), Result(), Kernel(Blt24ATo565),
                     Kernel(Blt24ATo555)});
    case C::Bits24:
        return pick({Kernel(Blt24To32), Surface("Blt32To32"), Kernel(Blt24To24A),
                     Kernel(Blt24To565), Kernel(Blt24To555)});
    case C::Bits565:
        return pick({Kernel(Blt565To32), Kernel(Blt565To24), Kernel(Blt565To24A),
                     Surface("Blt16To16"), Kernel(Blt565To555)});
    case C::Bits555:
        return pick({Kernel(Blt555To32), Kernel(Blt555To24), Kernel(Blt555To24A),
                     Kernel(Blt555To565), Surface("Blt16To16")});
    default:
        return {};
    }
}

// Reached only for a source with a non-zero alpha mask. That is why 565 has no case here:
// IsFormat565 demands an alpha mask of zero. The remaining source classes get the empty route, so
// a transparent copy from them draws nothing.
CCoreBltRoute AlphaRoute(C from, C to)
{
    switch (from)
    {
    case C::Bits32:
        switch (to)
        {
        case C::Bits32:
            return Kernel(AlphaBlt32To32);
        case C::Bits24:
            return Kernel(AlphaBlt32To24);
        case C::Bits24A:
            return Kernel(AlphaBlt32To24A);
        case C::Bits565:
            return Kernel(AlphaBlt32To565);
        case C::Bits555:
            return Kernel(AlphaBlt32To555);
        default:
            return {};
        }
    case C::Bits24A:
        switch (to)
        {
        case C::Bits32:
            return Kernel(AlphaBlt24ATo32);
        case C::Bits24:
            return Kernel(AlphaBlt24ATo24);
        case C::Bits24A:
            return Result();
        case C::Bits565:
            return Kernel(AlphaBlt24ATo565);
        case C::Bits555:
            return Kernel(AlphaBlt24ATo555);
        default:
            return {};
        }
    case C::Bits555:
        switch (to)
        {
        case C::Bits32:
            return Kernel(AlphaBlt555To32);
        case C::Bits24:
            return Kernel(AlphaBlt555To24);
        case C::Bits24A:
            return Kernel(AlphaBlt555To24A);
        case C::Bits565:
            return Kernel(AlphaBlt555To565);
        case C::Bits555:
            return Surface("AlphaBlt16To16");
        default:
            return {};
        }
    default:
        return {};
    }
}
} // namespace

CCoreBltRoute CoreChooseBltRoute(const CCorePixelFormat& source, const CCorePixelFormat& dest,
                                 bool transparent)
{
    const C from = CoreFormatClass(source);
    const C to = CoreFormatClass(dest);
    // Tested before the alpha mask because a palette source takes its alpha from the palette
    // entries: transparent alone selects its blending kernels, even when the format's alphaMask is
    // zero.
    if (from == C::Bits8)
        return PaletteRoute(to, transparent);
    // A transparent request for a source without an alpha mask falls through to the plain copy.
    if (transparent && source.alphaMask != 0)
        return AlphaRoute(from, to);
    return PlainRoute(from, to);
}

bool BltSurface(CCoreSurface* source, CCoreSurface* dest, const CCoreRect* sourceRect,
                const CCoreRect* destRect, bool transparent)
{
    if (!source || !dest)
        return false;
    // Both surfaces are dereferenced here, which is why the null test comes first. The rectangles
    // play no part in the choice and may be null if the chosen copy accepts that, as GetBltSizes
    // does.
    const CCoreBltRoute route =
        CoreChooseBltRoute(source->GetRequestedFormat(), dest->GetRequestedFormat(), transparent);
    switch (route.kind)
    {
    case ECoreBltRouteKind::Kernel:
        return route.kernel(source, dest, sourceRect, destRect);
    case ECoreBltRouteKind::ResultBlt:
        return dest->Blt(destRect, source, sourceRect, transparent);
    case ECoreBltRouteKind::SurfaceBlt:
        // A failed copy is reported as failed, not passed off as done.
        if (dest->Blt(destRect, source, sourceRect, false))
            return true;
        CoreDebugPrint2("Blt failed!", route.name);
        return false;
    default:
        return false;
    }
}
