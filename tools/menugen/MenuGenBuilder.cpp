#include "tools/menugen/MenuGenBuilder.h"

#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraWriter.h"
#include "tools/menugen/MenuGenLayout.h"
#include "tools/menugen/MenuGenMenuText.h"
#include "tools/menugen/MenuGenPanels.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace
{

std::string PartsFolder(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / (name + ".parts")).string();
}

void PaintPreview(const SMenuGenDescription& description, const SMenuGenLayout& layout,
                  const std::string& path)
{
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    CMenuGenPanelCache panels(layout);
    const auto paint = [&](int32_t index)
    {
        const SMenuGenPlanned& p = layout.pictures[size_t(index)];
        cairo_surface_t* picture = panels.Paint(index);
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
            const SMenuGenPlacedItem& placed = layout.items[m][i];
            // A button's Graphic2 is a flag (0), or for a drop-down's opener a menu id; only
            // framed text buttons have a frame there.
            const bool frame =
                item.widget != EMenuGenWidget::Button || item.type == 60 || item.type == 61;
            if (placed.graphic2 >= 0 && frame && item.widget != EMenuGenWidget::Hotspot &&
                item.widget != EMenuGenWidget::Cell)
                paint(placed.graphic2 + (item.disabled && frame && item.type == 60 ? 2 : 0));
            if (placed.graphic >= 0 && !(item.disabled && (item.type == 60 || item.type == 61)))
                paint(placed.graphic +
                      (item.disabled && item.widget == EMenuGenWidget::Button && !frame ? 2 : 0));
            if (item.text.empty() || item.widget == EMenuGenWidget::Hotspot)
                continue;
            // Where the engine will draw the text, in its colour, for a person to judge.
            const int64_t c = item.colour == -1 ? kMenuGenDarkText : item.colour;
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
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// Each picture as a PNG file in the parts folder, listed for the picture file. A shared panel
// is stored in its own picture file: its place here holds a blank, yet the pictures on it are
// painted over it.
void WritePictures(const SMenuGenDescription& description, const SMenuGenLayout& layout,
                   const std::string& parts, std::vector<CGraPicture>* pictures)
{
    std::set<int32_t> shared;
    for (size_t m = 0; m < description.menus.size(); ++m)
        if (!description.menus[m].pictures.empty())
            shared.insert(layout.menuGraphic[m]);
    CMenuGenPanelCache panels(layout);
    for (size_t i = 0; i < layout.pictures.size(); ++i)
    {
        const SMenuGenPlanned& p = layout.pictures[i];
        cairo_surface_t* surface = shared.count(int32_t(i))
                                       ? PaintMenuPicture("clear", 1, 1, EMenuGenState::Up, false)
                                       : panels.Paint(int32_t(i));
        CGraPicture picture;
        // The menu system draws its pictures into 32-bit layers only; a frame searched for its
        // marker pixel keeps the colour masks that the search reads.
        picture.format = p.marker ? "auto" : "layer";
        picture.x = int16_t(p.placedByFrame ? 0 : p.x);
        picture.y = int16_t(p.placedByFrame ? 0 : p.y);
        picture.pngFile = parts + "/" + std::to_string(i) + ".png";
        picture.line = int32_t(i);
        const cairo_status_t status = cairo_surface_write_to_png(surface, picture.pngFile.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + picture.pngFile);
        pictures->push_back(picture);
    }
}

// Makes path a hard link of file, in place of what path was.
void LinkOver(const std::filesystem::path& file, const std::filesystem::path& path)
{
    std::filesystem::remove(path);
    std::filesystem::create_hard_link(file, path);
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (std::filesystem::file_size(a) != std::filesystem::file_size(b))
        return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// NAME.gra of the description's pictures, with its contact sheet and preview when sheetFolder is
// not empty.
void WritePictureFile(const SMenuGenDescription& description, const SMenuGenLayout& layout,
                      const std::string& folder, const std::string& sheetFolder)
{
    const std::string graPath =
        (std::filesystem::path(folder) / (PictureFileOf(description) + ".gra")).string();
    // Written anew, never through a link that an earlier build made to another file.
    std::filesystem::remove(graPath);
    const std::string parts = PartsFolder(folder, description.file);
    std::filesystem::create_directories(parts);
    std::vector<CGraPicture> pictures;
    WritePictures(description, layout, parts, &pictures);
    WriteGraFile(pictures, graPath);
    std::filesystem::remove_all(parts);
    if (!sheetFolder.empty())
    {
        std::filesystem::create_directories(sheetFolder);
        const std::filesystem::path sheets(sheetFolder);
        WriteGraContactSheet(graPath, (sheets / (description.file + "-sheet.png")).string());
        PaintPreview(description, layout, (sheets / (description.file + "-preview.png")).string());
    }
    // The painted words and the preview's texts leave the font caches filled.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace

void BuildMenuFiles(const SMenuGenDescription& description, const std::vector<std::string>& fonts,
                    const std::string& folder, const std::string& sheetFolder,
                    const SMenuGenSharedMenus* shared)
{
    std::filesystem::create_directories(folder);
    const std::string text = MenuFileText(description, fonts, shared);
    const std::filesystem::path first = std::filesystem::path(folder) / (description.file + ".mnu");
    std::filesystem::remove(first);
    std::ofstream(first.string(), std::ios::binary) << text;
    // The namesakes hold the same text: one file under every name.
    for (const std::string& name : description.sameMenuFiles)
        LinkOver(first, std::filesystem::path(folder) / (name + ".mnu"));
    const SMenuGenDescription own = shared ? WithoutSharedMenus(description, *shared) : description;
    WritePictureFile(own, LayOutMenuPictures(own), folder, sheetFolder);
}

void BuildSharedMenuFiles(const std::vector<SMenuGenDescription>& descriptions,
                          const std::string& sharedFile, const std::vector<std::string>& fonts,
                          const std::string& folder, const std::string& sheetFolder)
{
    const SMenuGenSharedMenus shared = FindSharedMenus(descriptions, sharedFile);
    std::filesystem::create_directories(folder);
    WritePictureFile(shared.description, shared.layout, folder, sheetFolder);
    std::vector<std::filesystem::path> pictureFiles;
    for (const SMenuGenDescription& description : descriptions)
    {
        BuildMenuFiles(description, fonts, folder, sheetFolder, &shared);
        // Looks whose own pictures come out alike (the bag is shared) keep one file.
        const std::filesystem::path made =
            std::filesystem::path(folder) / (PictureFileOf(description) + ".gra");
        for (const std::filesystem::path& earlier : pictureFiles)
            if (SameBytes(earlier, made))
            {
                LinkOver(earlier, made);
                break;
            }
        pictureFiles.push_back(made);
    }
}
