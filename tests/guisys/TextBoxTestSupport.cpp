/*
 * Sets up the drawing layers, a base menu and a second menu with one text box, then lets tests
 * read the box's text and its pixels back. The constructor depends on its order: the layers come
 * first because the font is measured through them, and the box's frame picture is sized from those
 * measurements. The graphics manager and the clipboard pointer are global, so the destructor has
 * to undo both.
 */
#include "tests/guisys/TextBoxTestSupport.h"

#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysGraphicsManager.h"

#include "core/DrawingPipeline.h"
#include "core/Layer.h"

#include <gtest/gtest.h>

CTextBoxFixture::CTextBoxFixture(int32_t columns, int32_t rows)
{
    CGameFontArchive* archive =
        m_drawing.MakeArchive("Fixed", PatternFont(8), kPatternFirst, kPatternLast);
    g_GuiSysGraphicsManager.CreateLayers(&m_drawing.m_screen, archive, 0, 0, 800, 600, 4);
    m_advance = g_GuiSysGraphicsManager.GetStringWidth(1, "A");
    EXPECT_EQ(g_GuiSysGraphicsManager.GetStringWidth(1, " ^\\~"), 4 * m_advance)
        << "every character advances alike";
    m_lineHeight = g_GuiSysGraphicsManager.GetFontHeight(1) + 2;
    m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
    m_menus.m_pictures.Add(1, 0,
                           {int16_t(kLeft), int16_t(kTop), int16_t(columns * m_advance),
                            int16_t(rows * m_lineHeight)});
    m_menus.AddMenu(1, 0, 0);
    m_menus.AddMenu(kMenu, 1, -1, 1);
    m_box = m_menus.AddItem(kBox, 500, -1, 1);
    m_box->m_font = 1;
    m_box->m_textAlign = 0;
    m_box->m_textColor = 0x00FFFFFF;
    m_box->m_maxLength = 1024;
    m_menus.Build();
    PlatSetClipboard(&m_clipboard);
}

// The clipboard is a member, so the global pointer to it is cleared before the member dies.
// Editing ends while the layers still exist.
CTextBoxFixture::~CTextBoxFixture()
{
    PlatSetClipboard(nullptr);
    EndTextEdit();
    g_GuiSysGraphicsManager.DestroyLayers();
}

void CTextBoxFixture::SetText(const std::string& text)
{
    // An empty string frees the item's text instead of storing "", and Text() turns the null
    // pointer back into "".
    if (text.empty())
        m_box->m_text.Free();
    else
        m_box->m_text = text.c_str();
}

std::string CTextBoxFixture::Text() const
{
    const char* text = m_box->m_text.GetText();
    return text ? text : "";
}

std::vector<uint32_t> CTextBoxFixture::BoxPixels()
{
    CLayer* layer = m_drawing.m_screen.GetPipeline()->FindLayer(
        uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
    const CCoreRect& rect = m_box->m_textRect;
    return ReadPixels(layer->GetSurface(), &rect);
}

bool CTextBoxFixture::LineHasInk(int32_t row)
{
    CLayer* layer = m_drawing.m_screen.GetPipeline()->FindLayer(
        uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
    CCoreRect band;
    // The band spans the screen's 800 pixels, so ink beside the box counts as well.
    CoreSetRect(&band, 0, kTop + row * m_lineHeight, 800, kTop + (row + 1) * m_lineHeight);
    for (const uint32_t pixel : ReadPixels(layer->GetSurface(), &band))
        if (pixel >> 24)
            return true;
    return false;
}
