#pragma once

#include "tools/menugen/MenuGenLayout.h"

#include <cairo.h>

#include <cstdint>
#include <map>

// The layout's pictures painted as the picture file holds them: each over the part of the panel
// it lies on, so that it is opaque, a round one kept transparent outside its look, with the
// words of a pinned frame painted on.

// Panels painted once for all the pictures that lie on them.
class CMenuGenPanelCache
{
public:
    explicit CMenuGenPanelCache(const SMenuGenLayout& layout) : m_layout(layout) {}
    ~CMenuGenPanelCache()
    {
        for (auto& [index, surface] : m_panels)
            cairo_surface_destroy(surface);
    }
    CMenuGenPanelCache(const CMenuGenPanelCache&) = delete;
    CMenuGenPanelCache& operator=(const CMenuGenPanelCache&) = delete;

    // The panel picture, painted the first time it is asked for.
    cairo_surface_t* Panel(int32_t index);
    // The planned picture, over the part of its panel it covers; the caller destroys it.
    cairo_surface_t* Paint(int32_t index);

private:
    const SMenuGenLayout& m_layout;
    std::map<int32_t, cairo_surface_t*> m_panels;
};
