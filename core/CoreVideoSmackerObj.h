#pragma once

#include "core/CoreVideoObjAbstract.h"

#include "plat/PlatMovie.h"

#include <memory>

// Smacker copy formats.
constexpr uint32_t CORE_SMACKER_COPY_8 = 0;
constexpr uint32_t CORE_SMACKER_COPY_555 = 0x80000000;
constexpr uint32_t CORE_SMACKER_COPY_565 = 0xC0000000;

// The player of the Smacker kind: redraws the movie's whole area each frame.
class CCoreVideoSmackerObj : public CCoreVideoObjAbstract
{
public:
    CCoreVideoSmackerObj() = default;
    ~CCoreVideoSmackerObj() override;

    int32_t Initialize(const CCoreVideoParams* params) override;
    // A movie already open is closed first; a file that cannot be opened leaves none, paused.
    int32_t Open(const char* file) override;
    void Close() override;
    int32_t UpdateFrame() override;
    int32_t Redraw() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    uint32_t GetWidth() override { return m_movie ? m_movie->Width() : 0; }
    uint32_t GetHeight() override { return m_movie ? m_movie->Height() : 0; }
    int32_t ReportError(int32_t code) override;
    void SetSoundOn(uint8_t) override {}
    void SetVolume(int32_t) override {}

    uint32_t GetCopyFormat() const { return m_copyFormat; }
    CPlatMovie* GetMovie() const { return m_movie.get(); }

private:
    bool CopyFrame(bool decode);
    void InvalidateArea() const;

    std::unique_ptr<CPlatMovie> m_movie;
    uint32_t m_copyFormat = CORE_SMACKER_COPY_8;
};
