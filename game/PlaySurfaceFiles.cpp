/*
 * Finds picture files in the graphics folder, loads their graphic entries, and keeps options as
 * registry values. GraphicIndices lists the resource indices of a file's graphics; the free
 * loaders ask for that list on each call, while CPictureFile takes it once in Open and serves Load
 * from it until Close. The option functions each open the key, do one read or write and close it
 * again, so no open key lasts from one call to the next.
 */
#include "game/PlaySurfaceFiles.h"

#include "core/CoreAlloc.h"
#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/CoreRegistry.h"
#include "game/PlaySurface.h"

#include <cstring>

namespace
{
std::string OptionsKey(const std::string& applicationKey)
{
    return applicationKey + "\\Options";
}

// The array from GetResourceIndices has to be released with CoreFree, so it is copied into a
// vector first; a null array gives an empty list whatever the count says.
std::vector<uint32_t> GraphicIndices(CCoreResourceFile* file)
{
    uint32_t count = 0;
    uint32_t* indices = file->GetResourceIndices(int32_t(CORE_RESOURCE_GRA2), &count);
    std::vector<uint32_t> result(indices, indices + (indices ? count : 0));
    CoreFree(indices);
    return result;
}
} // namespace

bool OpenGraphicsFile(CCoreResourceFile* file, const char* name)
{
    char path[260] = {};
    // A name of 259 characters still fits with its terminator; one of 260 would overrun the copy
    // below.
    if (std::strlen(name) >= sizeof path)
        return false;
    std::strcpy(path, name);
    if (!FindDataFile(path, kGraphicsFolder) || !file->Open(path))
    {
        CoreDebugPrint2(name, "could not open the picture file");
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<CCoreGraphic>> LoadGraphicEntries(CCoreResourceFile* file, size_t limit)
{
    std::vector<std::unique_ptr<CCoreGraphic>> graphics;
    for (uint32_t index : GraphicIndices(file))
    {
        // Tested before loading, so a limit of 0 loads nothing.
        if (graphics.size() >= limit)
            break;
        auto graphic = std::make_unique<CCoreGraphic>();
        // Stopping instead of skipping keeps a picture's place in the result equal to its place
        // among the file's entries: with the third of five damaged, the first two come back.
        if (!graphic->LoadFromResource(file, int32_t(index)))
            break;
        graphics.push_back(std::move(graphic));
    }
    return graphics;
}

std::unique_ptr<CCoreGraphic> LoadGraphicEntry(CCoreResourceFile* file, int32_t position)
{
    // Earlier entries are not loaded here, so a damaged one before the position does not hide this
    // one as it would in LoadGraphicEntries.
    const std::vector<uint32_t> indices = GraphicIndices(file);
    if (position < 0 || size_t(position) >= indices.size())
        return nullptr;
    auto graphic = std::make_unique<CCoreGraphic>();
    if (!graphic->LoadFromResource(file, int32_t(indices[size_t(position)])))
        return nullptr;
    return graphic;
}

bool ReadGraphicPositions(CCoreResourceFile* file, std::vector<std::pair<int32_t, int32_t>>* out)
{
    out->clear();
    // The pictures are loaded whole just for their headers, so the list ends at the first that
    // fails, and true can mean that only some positions were read.
    for (auto& graphic : LoadGraphicEntries(file))
        out->emplace_back(graphic->GetHeader().x, graphic->GetHeader().y);
    return !out->empty();
}

bool CPictureFile::Open(const char* name)
{
    // The file opened before is let go first, so when the new one fails the object stays closed
    // with a Count of 0.
    Close();
    if (!OpenGraphicsFile(&m_file, name))
        return false;
    m_indices = GraphicIndices(&m_file);
    m_open = true;
    return true;
}

void CPictureFile::Close()
{
    if (m_open)
        m_file.Close();
    m_open = false;
    m_indices.clear();
}

std::unique_ptr<CCoreGraphic> CPictureFile::Load(int32_t position)
{
    if (!m_open || position < 0 || position >= Count())
        return nullptr;
    auto graphic = std::make_unique<CCoreGraphic>();
    if (!graphic->LoadFromResource(&m_file, int32_t(m_indices[size_t(position)])))
        return nullptr;
    return graphic;
}

std::vector<std::unique_ptr<CCoreGraphic>> CPictureFile::LoadAll(size_t limit)
{
    return m_open ? LoadGraphicEntries(&m_file, limit)
                  : std::vector<std::unique_ptr<CCoreGraphic>>();
}

uint32_t ReadOptionDword(const std::string& applicationKey, const char* name, uint32_t fallback)
{
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(applicationKey).c_str(), true) != CORE_REGISTRY_OK)
        return fallback;
    uint32_t value = fallback;
    // A value that exists but that GetDword cannot read is treated like a missing one and
    // overwritten with the fallback.
    if (registry.GetValueSize(name) < 0 || registry.GetDword(name, &value) != CORE_REGISTRY_OK)
    {
        // GetDword was given the address of value, so the fallback is set again before it is
        // stored and returned.
        value = fallback;
        registry.SetDword(name, value);
    }
    registry.Close();
    return value;
}

bool ReadOptionBool(const std::string& applicationKey, const char* name, bool fallback)
{
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(applicationKey).c_str(), true) != CORE_REGISTRY_OK)
        return fallback;
    uint8_t value = fallback ? 1 : 0;
    if (registry.GetValueSize(name) < 0 || registry.GetBool(name, &value) != CORE_REGISTRY_OK)
    {
        value = fallback ? 1 : 0;
        registry.SetBool(name, value);
    }
    registry.Close();
    return value != 0;
}

int64_t ReadOptionDwordIfPresent(const std::string& applicationKey, const char* name)
{
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(applicationKey).c_str(), false) != CORE_REGISTRY_OK)
        return -1;
    uint32_t value = 0;
    const bool present =
        registry.GetValueSize(name) >= 0 && registry.GetDword(name, &value) == CORE_REGISTRY_OK;
    registry.Close();
    // The wider return type keeps a stored 0xFFFFFFFF, returned as 4294967295, apart from the -1
    // for nothing found.
    return present ? int64_t(value) : -1;
}

void WriteOptionDword(const std::string& applicationKey, const char* name, uint32_t value)
{
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(applicationKey).c_str(), true) != CORE_REGISTRY_OK)
        return;
    registry.SetDword(name, value);
    registry.Close();
}

void WriteOptionBool(const std::string& applicationKey, const char* name, bool value)
{
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(applicationKey).c_str(), true) != CORE_REGISTRY_OK)
        return;
    registry.SetBool(name, value ? 1 : 0);
    registry.Close();
}
