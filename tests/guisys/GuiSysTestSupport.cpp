/*
 * Gives the drawing tests their shared ground: the menu context is rebuilt when the fixture is
 * made and again when it goes, so a test starts from a rebuilt context and leaves one behind. Both
 * writers put their files in the fixture's own folder. MakeArchive also reads its file back and
 * keeps the archive, while WritePictures closes its file and returns the path.
 */
#include "tests/guisys/GuiSysTestSupport.h"

#include "guisys/GuiSysContext.h"

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"

#include <gtest/gtest.h>

CGuiSysDrawingFixture::CGuiSysDrawingFixture()
{
    GuiSysRebuildContext();
}

CGuiSysDrawingFixture::~CGuiSysDrawingFixture()
{
    // A destructor's body runs before the members are destroyed, so the context is rebuilt while
    // the screen and the archives still exist.
    GuiSysRebuildContext();
}

CGameFontArchive* CGuiSysDrawingFixture::MakeArchive(const std::string& name, const STestFont& font,
                                                     uint8_t first, uint8_t last)
{
    WriteBytes(m_folder.File(name + ".vkf"), EncodeTestArchive({font}, first, last));
    // The fixture owns the archive. The vector holds pointers, so an archive handed out earlier
    // stays where it is when the vector grows.
    m_archives.push_back(std::make_unique<CGameFontArchive>());
    EXPECT_TRUE(m_archives.back()->ReadArchiveFile(name.c_str(), m_folder.Path().c_str()));
    return m_archives.back().get();
}

std::string CGuiSysDrawingFixture::WritePictures(const std::string& name, uint32_t count)
{
    const std::string path = m_folder.File(name);
    CCoreResourceFile writer;
    EXPECT_TRUE(writer.Create(path.c_str(), int32_t(count)));
    for (uint32_t i = 0; i < count; ++i)
    {
        auto picture = MakeTestGraphic(int16_t(10 * i), 20, 4, 3, kFormat32,
                                       [i](int x, int y)
                                       { return x == 0 && y == 0 ? 0u : 0xFF000000u | (i + 1); });
        EXPECT_TRUE(picture && picture->SaveToResource(&writer));
    }
    writer.Close();
    return path;
}
