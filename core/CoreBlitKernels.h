#pragma once

#include "core/CoreRect.h"

class CCoreSurface;

// The per-pixel workers of BltSurface, one for each pair of format classes that needs a
// conversion. Blt* convert and overwrite; AlphaBlt* draw a premultiplied source over the
// destination. Each returns false for a null surface, a missing palette, rectangles of
// different sizes or a failed lock, and leaves both surfaces unlocked.
#define CORE_BLIT_KERNEL(name)                                                                     \
    bool name(CCoreSurface* source, CCoreSurface* dest, const CCoreRect* sourceRect,               \
              const CCoreRect* destRect)

CORE_BLIT_KERNEL(AlphaBlt32To32);
CORE_BLIT_KERNEL(Blt32To24);
CORE_BLIT_KERNEL(AlphaBlt32To24);
CORE_BLIT_KERNEL(Blt32To555);
CORE_BLIT_KERNEL(AlphaBlt32To555);
CORE_BLIT_KERNEL(AlphaBlt32To565);
CORE_BLIT_KERNEL(Blt32To565);
CORE_BLIT_KERNEL(AlphaBlt32To24A);
CORE_BLIT_KERNEL(Blt32To24A);

CORE_BLIT_KERNEL(Blt24To32);
CORE_BLIT_KERNEL(Blt24To555);
CORE_BLIT_KERNEL(Blt24To565);
CORE_BLIT_KERNEL(Blt24To24A);

CORE_BLIT_KERNEL(Blt565To32);
CORE_BLIT_KERNEL(Blt565To24);
CORE_BLIT_KERNEL(Blt565To24A);
CORE_BLIT_KERNEL(Blt565To555);

CORE_BLIT_KERNEL(Blt555To32);
CORE_BLIT_KERNEL(Blt555To24);
CORE_BLIT_KERNEL(Blt555To24A);
CORE_BLIT_KERNEL(Blt555To565);
CORE_BLIT_KERNEL(AlphaBlt555To32);
CORE_BLIT_KERNEL(AlphaBlt555To24);
CORE_BLIT_KERNEL(AlphaBlt555To24A);
CORE_BLIT_KERNEL(AlphaBlt555To565);

CORE_BLIT_KERNEL(Blt24ATo32);
CORE_BLIT_KERNEL(Blt24ATo24);
CORE_BLIT_KERNEL(Blt24ATo565);
CORE_BLIT_KERNEL(Blt24ATo555);
CORE_BLIT_KERNEL(AlphaBlt24ATo32);
CORE_BLIT_KERNEL(AlphaBlt24ATo24);
CORE_BLIT_KERNEL(AlphaBlt24ATo555);
CORE_BLIT_KERNEL(AlphaBlt24ATo565);

CORE_BLIT_KERNEL(Blt8To32);
CORE_BLIT_KERNEL(AlphaBlt8To32);
CORE_BLIT_KERNEL(Blt8To24);
CORE_BLIT_KERNEL(Blt8To16);
CORE_BLIT_KERNEL(AlphaBlt8To16);
