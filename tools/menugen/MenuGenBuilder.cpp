#include "tools/menugen/MenuGenBuilder.h"

#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraWriter.h"
#include "tools/menugen/MenuGenPainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace
{

constexpr size_t kMostLine = 255;
constexpr int64_t kDarkText = 0x000C1A2B; // #2B1A0C in the menu files' order

// One picture of the .gra, in index order.
struct SPlanned
{
    std::string look;
    int32_t x, y, width, height;
    EMenuGenState state;
    bool round;
};

// Where each menu and item finds its pictures.
struct SLayout
{
    std::vector<SPlanned> pictures;
    std::vector<int32_t> menuGraphic;
    std::vector<std::vector<int32_t>> itemGraphic;  // Graphic, -1 none
    std::vector<std::vector<int32_t>> itemGraphic2; // Graphic2
};

int32_t Plan(SLayout& layout, const std::string& look, int32_t x, int32_t y, int32_t w, int32_t h,
             EMenuGenState state = EMenuGenState::Up, bool round = false)
{
    layout.pictures.push_back({look, x, y, w, h, state, round});
    return int32_t(layout.pictures.size() - 1);
}

SLayout LayOut(const SMenuGenDescription& description)
{
    SLayout layout;
    for (const SMenuGenMenu& menu : description.menus)
    {
        layout.menuGraphic.push_back(
            menu.hasPanel ? Plan(layout, menu.paint, menu.x, menu.y, menu.width, menu.height) : -1);
        std::vector<int32_t> graphics, graphics2;
        for (const SMenuGenItem& item : menu.items)
        {
            int32_t graphic = -1, graphic2 = 0;
            switch (item.widget)
            {
            case EMenuGenWidget::Button:
            {
                const std::string look =
                    item.paint == "up" || item.paint == "down" ? item.paint : "plate";
                graphic = Plan(layout, look, item.x, item.y, item.width, item.height,
                               EMenuGenState::Up, item.round);
                Plan(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Pressed,
                     item.round);
                Plan(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Disabled,
                     item.round);
                break;
            }
            case EMenuGenWidget::Picture:
                graphic = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
                break;
            case EMenuGenWidget::Label:
                graphic2 = Plan(layout, "line", item.x, item.y, item.width, item.height);
                break;
            case EMenuGenWidget::Hotspot:
                graphic2 = Plan(layout, "clear", item.x, item.y, item.width, item.height);
                break;
            case EMenuGenWidget::ListLine:
            case EMenuGenWidget::ScrollBar:
                graphic2 = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
                break;
            }
            graphics.push_back(graphic);
            graphics2.push_back(graphic2);
        }
        layout.itemGraphic.push_back(graphics);
        layout.itemGraphic2.push_back(graphics2);
    }
    return layout;
}

class CMenuText
{
public:
    void Line(const std::string& text)
    {
        if (text.size() > kMostLine)
            throw std::runtime_error("a menu file line longer than 255 characters: " +
                                     text.substr(0, 40));
        m_text << text << "\n";
    }
    template <typename... Numbers> void Values(const std::string& label, Numbers... values)
    {
        std::string line = label + ":";
        const char* separator = " ";
        ((line += separator + std::to_string(values), separator = ","), ...);
        Line(line);
    }
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};

const char* WidgetName(EMenuGenWidget widget)
{
    switch (widget)
    {
    case EMenuGenWidget::Button:
        return "button";
    case EMenuGenWidget::Label:
        return "label";
    case EMenuGenWidget::Picture:
        return "picture";
    case EMenuGenWidget::Hotspot:
        return "hotspot";
    case EMenuGenWidget::ListLine:
        return "list line";
    default:
        return "scroll bar";
    }
}

void WriteItem(CMenuText& out, const SMenuGenItem& item, int32_t graphic, int32_t graphic2)
{
    out.Line("# " + std::string(WidgetName(item.widget)) + " " + std::to_string(item.id) +
             (item.text.empty() ? "" : ": " + item.text));
    const bool arrow = item.type == 400 || item.type == 405;
    const bool bar = item.widget == EMenuGenWidget::ScrollBar;
    const int32_t repeatDelay = bar ? item.upArrow : arrow ? 5 : -999;
    const int32_t repeatRamp = bar ? item.downArrow : arrow ? 5 : -999;
    const int32_t enabled = item.disabled || item.widget == EMenuGenWidget::Label ? 0 : 1;
    const int64_t colour = item.colour == -1 ? kDarkText : item.colour;
    const int32_t align =
        item.widget == EMenuGenWidget::Label || item.widget == EMenuGenWidget::ListLine ? 0 : 1;
    out.Values("Id,Attr55,Attr56,Attr58", item.id, -999, -999, 1);
    out.Values("Type,RepeatDelay,RepeatRamp,VisibleLines", item.type, repeatDelay, repeatRamp,
               arrow || bar ? item.lines : 0);
    out.Values("Font,BlinkColour,Blink,BlinkPeriod,BlinkGraphic,ScrollDelay", item.font, 0, 0, 0,
               -2, 0);
    out.Values("Enabled,Active,Attr63,Attr64", enabled, 0, 1, 0);
    out.Values("Graphic,Rollover,Overlay0,Overlay1,Overlay2,Overlay3,Attr66", graphic, -1, -1, -1,
               -1, -1, -1);
    out.Values("Shortcut,ControlCodes", item.shortcut, 1);
    out.Values("State,TextColour,RolloverColour,Align,Hover,SelectionColour", 0, colour,
               item.rollover, align, 0, -1);
    out.Values("Graphic2,Graphic2Area", graphic2, 0);
    out.Values("Attr18,Colour1,Colour2,Colour3,Colour4", 0, 0, 0, 0, 0);
    out.Line("Text:" + item.text);
}

std::string PartsFolder(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / (name + ".parts")).string();
}

void PaintPreview(const SMenuGenDescription& description, const SLayout& layout,
                  const std::string& path)
{
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const auto paint = [&](int32_t index)
    {
        const SPlanned& p = layout.pictures[size_t(index)];
        cairo_surface_t* picture = PaintMenuPicture(p.look, p.width, p.height, p.state, p.round);
        cairo_set_source_surface(cr, picture, p.x, p.y);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
    };
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        if (!menu.visible)
            continue;
        if (layout.menuGraphic[m] >= 0)
            paint(layout.menuGraphic[m]);
        for (size_t i = 0; i < menu.items.size(); ++i)
        {
            const SMenuGenItem& item = menu.items[i];
            const int32_t graphic = layout.itemGraphic[m][i];
            if (graphic >= 0)
                paint(graphic + (item.disabled && item.widget == EMenuGenWidget::Button ? 2 : 0));
            else if (item.widget != EMenuGenWidget::Hotspot)
                paint(layout.itemGraphic2[m][i]);
            if (item.text.empty() || item.widget == EMenuGenWidget::Hotspot)
                continue;
            // Where the engine will draw the text, in its colour, for a person to judge.
            const int64_t c = item.colour == -1 ? kDarkText : item.colour;
            cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                 ((c >> 16) & 0xFF) / 255.0);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, item.text.c_str(), &extents);
            const double x = item.widget == EMenuGenWidget::Label
                                 ? item.x + 6
                                 : item.x + (item.width - extents.width) / 2;
            cairo_move_to(cr, x, item.y + item.height / 2.0 + extents.height / 2);
            cairo_show_text(cr, item.text.c_str());
        }
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(screen, path.c_str());
    cairo_surface_destroy(screen);
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::vector<std::string> ReadFontList(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read the font list " + path);
    std::vector<std::string> fonts;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first[0] != '#')
            fonts.push_back(first);
    }
    if (fonts.empty() || fonts.size() > 10)
        throw std::runtime_error("a font list of 1 to 10 archives: " + path);
    return fonts;
}

std::string MenuFileText(const SMenuGenDescription& description,
                         const std::vector<std::string>& fonts)
{
    const SLayout layout = LayOut(description);
    CMenuText out;
    out.Line(description.file + ".gra");
    out.Values("BACKGROUND COLOR", 0);
    out.Values("Default text colour", -1);
    out.Values("Hover font", description.hoverFont);
    for (const std::string& font : fonts)
        out.Line(font);
    out.Line("NULL");
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        if (!menu.include.empty())
        {
            out.Line("$" + menu.include + ".mnu");
            continue;
        }
        out.Line("# menu " + std::to_string(menu.id) +
                 (menu.title.empty() ? "" : ": " + menu.title));
        out.Values("MenuId,Area", menu.id, 0);
        out.Values("Kind", menu.kind);
        out.Values("Level", menu.level);
        out.Values("Visible", menu.visible ? 1 : 0);
        out.Values("Graphic", layout.menuGraphic[m]);
        out.Values("Value6", 0);
        out.Values("Attr8", 0);
        out.Values("Attr7", 0);
        out.Values("X", -1);
        out.Values("Y", -1);
        out.Line("Title:" + menu.title);
        for (size_t i = 0; i < menu.items.size(); ++i)
            WriteItem(out, menu.items[i], layout.itemGraphic[m][i], layout.itemGraphic2[m][i]);
        out.Line("*");
    }
    out.Line("~");
    return out.Text();
}

void BuildMenuFiles(const SMenuGenDescription& description, const std::vector<std::string>& fonts,
                    const std::string& folder, const std::string& sheetFolder)
{
    std::filesystem::create_directories(folder);
    const std::string mnuPath =
        (std::filesystem::path(folder) / (description.file + ".mnu")).string();
    const std::string graPath =
        (std::filesystem::path(folder) / (description.file + ".gra")).string();
    const std::string text = MenuFileText(description, fonts);
    std::ofstream(mnuPath, std::ios::binary) << text;

    const SLayout layout = LayOut(description);
    const std::string parts = PartsFolder(folder, description.file);
    std::filesystem::create_directories(parts);
    std::vector<CGraPicture> pictures;
    for (size_t i = 0; i < layout.pictures.size(); ++i)
    {
        const SPlanned& p = layout.pictures[i];
        cairo_surface_t* surface = PaintMenuPicture(p.look, p.width, p.height, p.state, p.round);
        CGraPicture picture;
        picture.format = "argb32";
        picture.x = int16_t(p.x);
        picture.y = int16_t(p.y);
        picture.pngFile = parts + "/" + std::to_string(i) + ".png";
        picture.line = int32_t(i);
        const cairo_status_t status = cairo_surface_write_to_png(surface, picture.pngFile.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + picture.pngFile);
        pictures.push_back(picture);
    }
    WriteGraFile(pictures, graPath);
    std::filesystem::remove_all(parts);
    if (sheetFolder.empty())
        return;
    std::filesystem::create_directories(sheetFolder);
    const std::filesystem::path sheets(sheetFolder);
    WriteGraContactSheet(graPath, (sheets / (description.file + "-sheet.png")).string());
    PaintPreview(description, layout, (sheets / (description.file + "-preview.png")).string());
}
