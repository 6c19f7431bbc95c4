#pragma once

// Every picture of a tile: the tile on each of the 225 board cells (a flat board's per-cell
// pictures, drawn in that cell's light; a picture's position is its place inside the cell, so
// that cells of the same light share one stored picture), the upright board style's faces, the rack
// pictures, and per letter a nine-piece summary (one sample cell of each 5 x 5 zone) that lets
// the cursor show a carried tile in the shape of the cell under it. "TileSet" chooses the light
// or dark set for this turn's tiles, "TileSetUpright" the flat pictures or the upright faces.

#include "core/CoreRect.h"
#include "game/PlaySurfaceFiles.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCoreGraphic;
struct CPlaySurface;

constexpr int32_t kTilePictureCodes = 27;
constexpr int32_t kRackPictures = 2 * kTilePictureCodes + 2;
constexpr int32_t kFacePictures = kTilePictureCodes + 1;
// After its faces a face file holds, per upright row, every code's face sized to sit inside the
// row's squares: entry 27 x (row + 1) + code.
constexpr int32_t kFaceFileEntries = kTilePictureCodes * (1 + 15);

// Nine pictures in row-major 3 x 3 order: piece (r, c) is the letter's picture on the cell
// (5r + 2, 5c + 2).
class CNinePieceGraphic
{
public:
    virtual ~CNinePieceGraphic();
    bool Build(CPictureFile* perCellFile, int32_t code);
    CCoreGraphic* Piece(int32_t index) const { return m_pieces[index].get(); }

private:
    std::unique_ptr<CCoreGraphic> m_pieces[9];
};

class CTileSet
{
public:
    explicit CTileSet(const CPlaySurface* surface);
    virtual ~CTileSet();
    CTileSet(const CTileSet&) = delete;
    CTileSet& operator=(const CTileSet&) = delete;

    bool Load();
    // The picture of a tile on the cell, owned by the caller; null when it cannot be read.
    std::unique_ptr<CCoreGraphic> MakeTileGraphic(bool earlier, bool blank, char letter,
                                                  int32_t row, int32_t col);
    void DrawRackTile(char letter, uint32_t layer, int32_t x, int32_t y, bool selected);
    void DrawCarriedTile(char letter, uint32_t layer, int32_t x, int32_t y, int32_t row,
                         int32_t col);
    void GetCellRect(CCoreRect* out, int32_t row, int32_t col) const;
    void PrepareLetter(char letter);
    void SetTileSet(bool light);
    void SetUprightTileSet(bool upright);

    bool IsLight() const { return m_light != 0; }
    bool IsUpright() const { return m_upright != 0; }
    // The letter's code index 0..26 ('a'..'z', '{' the unchosen blank); -1 for anything else.
    static int32_t CodeIndex(char letter);
    CCoreGraphic* RackPicture(int32_t entry) const;

private:
    void LoadUprightFaces();
    void FreeFaces();
    void CloseFiles();
    void BuildCellRects();
    void BuildAllPieces();
    CNinePieceGraphic* FindPiece(int32_t code);
    const std::string& RegistryKey() const;

    const CPlaySurface* m_surface;
    int32_t m_cachedCode = -1;
    CNinePieceGraphic* m_cachedPiece = nullptr;
    CPictureFile m_earlierTiles;
    CPictureFile m_currentTiles;
    CPictureFile m_earlierBlanks;
    CPictureFile m_currentBlanks;
    CPictureFile m_rackFile;
    struct CPieceEntry
    {
        std::unique_ptr<CNinePieceGraphic> graphic;
        int32_t code;
    };
    std::vector<CPieceEntry> m_pieces;
    CCoreRect m_cellRects[15][15] = {};
    uint8_t m_light = 1;
    uint8_t m_upright = 0;
    bool m_loaded = false;
    std::vector<std::unique_ptr<CCoreGraphic>> m_currentFaces;
    std::vector<std::unique_ptr<CCoreGraphic>> m_currentBlankFaces;
    std::vector<std::unique_ptr<CCoreGraphic>> m_earlierFaces;
    std::vector<std::unique_ptr<CCoreGraphic>> m_earlierBlankFaces;
    std::vector<std::unique_ptr<CCoreGraphic>> m_rackPictures;
};
