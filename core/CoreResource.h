#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>

class CCoreFile;
class CCoreResourceFile;

constexpr uint32_t CORE_RESOURCE_GRA1 = 0x47524131;
constexpr uint32_t CORE_RESOURCE_GRA2 = 0x47524132;
constexpr uint32_t CORE_RESOURCE_PAL1 = 0x50414C31;

// Everything a resource file holds. Load and Save read and write the object's data at the
// file's current position.
class CCoreResource : public CCoreAllocated
{
public:
    explicit CCoreResource(uint32_t type) : m_type(type) {}
    CCoreResource(const CCoreResource&) = default;
    CCoreResource& operator=(const CCoreResource&) = default;
    virtual ~CCoreResource() = default;

    virtual bool LoadFromResource(CCoreResourceFile* file, int32_t index) = 0;
    virtual bool Load(CCoreFile* file) = 0;
    virtual bool SaveToResource(CCoreResourceFile* file) = 0;
    virtual bool Save(CCoreFile* file) = 0;
    virtual bool IsValid() = 0;

    uint32_t GetType() const { return m_type; }

private:
    uint32_t m_type;
};
