#pragma once

// The full-screen picture behind the board, painted into the application's game layer. The
// pictures are the graphic entries of "Background.gra": all but the last are the user's
// choices (the "Background" option), the last is the training screen's. A change of picture
// also redraws the board lying above it.

#include "game/PlaySurfaceFiles.h"

#include <cstdint>
#include <functional>

struct CPlaySurface;

class CBackground
{
public:
    CBackground(const CPlaySurface* surface, int32_t layer);
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    void SetBackground(int32_t index);
    void SaveIndex(int32_t index);
    int32_t ReadSavedIndex() const;
    void RestoreSavedBackground();
    void Unload();

    int32_t GetIndex() const { return m_index; }
    int32_t GetPictureCount() const { return m_pictures.Count(); }
    // The animated opponent's picture sets follow the background.
    void SetOnChange(std::function<void(int32_t)> onChange) { m_onChange = std::move(onChange); }

private:
    bool CanDraw() const;

    const CPlaySurface* m_surface;
    int32_t m_index = -1;
    CPictureFile m_pictures;
    int32_t m_layer = -1;
    std::function<void(int32_t)> m_onChange;
};
