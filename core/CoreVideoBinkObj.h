#pragma once

#include "core/CoreVideoObjAbstract.h"

#include "plat/PlatMovie.h"

#include <memory>
#include <string>

// Bink copy formats.
constexpr uint32_t CORE_BINK_COPY_24 = 0;
constexpr uint32_t CORE_BINK_COPY_32 = 1;
constexpr uint32_t CORE_BINK_COPY_555 = 2;
constexpr uint32_t CORE_BINK_COPY_565 = 3;
constexpr uint32_t CORE_BINK_COPY_8 = 6;

// The player of the Bink kind: redraws only the rectangles each frame changed.
class CCoreVideoBinkObj : public CCoreVideoObjAbstract
{
public:
    CCoreVideoBinkObj() = default;
    ~CCoreVideoBinkObj() override;

    int32_t Initialize(const CCoreVideoParams* params) override;
    // A movie already open is closed first; a file that cannot be opened leaves none, paused.
    int32_t Open(const char* file) override;
    void Close() override;
    int32_t UpdateFrame() override;
    int32_t Redraw() override;
    void Play() override;
    // The movie's sound follows its picture.
    void Pause() override;
    void Stop() override;
    uint32_t GetWidth() override { return m_movie ? m_movie->Width() : 0; }
    uint32_t GetHeight() override { return m_movie ? m_movie->Height() : 0; }
    int32_t ReportError(int32_t code) override;
    void SetSoundOn(uint8_t on) override;
    void SetVolume(int32_t level) override;

    uint32_t GetCopyFormat() const { return m_copyFormat; }
    CPlatMovie* GetMovie() const { return m_movie.get(); }

private:
    bool CopyFrame();

    std::unique_ptr<CPlatMovie> m_movie;
    uint32_t m_copyFormat = CORE_BINK_COPY_32;
    std::string m_lastError;
};
