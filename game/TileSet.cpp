/*
 * Loads tile pictures from the picture files and hands them out or draws them for the board, the
 * rack and the cursor. Load reads the stored options first, because they decide which files are
 * opened and whether upright faces or nine-piece summaries are built. The per-cell files stay open
 * afterwards, since board tiles are read from them on demand. Changing the set or the style drops
 * what depended on the old choice and builds it again.
 */
#include "game/TileSet.h"

#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"

namespace
{
// RegistryKey returns a reference, so its fallback needs storage that outlives the call.
const std::string kNoKey;

// Entries run by code, then row, then column, 225 cells to a code: code 2 at row 7, column 7 is
// 450 + 105 + 7 = 562.
int32_t PerCellEntry(int32_t code, int32_t row, int32_t col)
{
    return code * 225 + row * 15 + col;
}

// The loaded faces stay with the tile set while MakeTileGraphic's caller owns what it receives,
// hence a copy. The position is carried over separately from the pixels.
std::unique_ptr<CCoreGraphic> CopyGraphic(CCoreGraphic* source)
{
    if (!source || !source->GetSurface())
        return nullptr;
    auto copy = std::make_unique<CCoreGraphic>();
    const CCoreGraphicHeader& header = source->GetHeader();
    const CCoreRect whole{0, 0, header.width, header.height};
    if (!copy->CreateFromGraphic(source->GetSurface(), &whole, &header.format))
        return nullptr;
    copy->SetPosition(header.x, header.y);
    return copy;
}
} // namespace

CNinePieceGraphic::~CNinePieceGraphic() = default;

// Samples the middle cell of each zone: r = 1, c = 2 reads row 7, column 12 into piece 5. After a
// failure some pieces may be missing, so callers discard the object.
bool CNinePieceGraphic::Build(CPictureFile* perCellFile, int32_t code)
{
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
        {
            m_pieces[r * 3 + c] = perCellFile->Load(PerCellEntry(code, 5 * r + 2, 5 * c + 2));
            if (!m_pieces[r * 3 + c])
                return false;
        }
    return true;
}

CTileSet::CTileSet(const CPlaySurface* surface) : m_surface(surface) {}

CTileSet::~CTileSet()
{
    CloseFiles();
}

const std::string& CTileSet::RegistryKey() const
{
    return m_surface && m_surface->m_handlers ? m_surface->m_handlers->m_registryKeyPath : kNoKey;
}

// In ASCII '{' follows 'z' and '[' follows 'Z', so both cases give 27 codes: 'a' is 0, 'C' is 2,
// '[' is 26.
int32_t CTileSet::CodeIndex(char letter)
{
    if (letter >= 'a' && letter <= '{')
        return letter - 'a';
    if (letter >= 'A' && letter <= '[')
        return letter - 'A';
    return -1;
}

void CTileSet::CloseFiles()
{
    m_earlierTiles.Close();
    m_currentTiles.Close();
    m_earlierBlanks.Close();
    m_currentBlanks.Close();
    m_rackFile.Close();
}

bool CTileSet::Load()
{
    if (!m_earlierTiles.Open("GB.gra") || !m_earlierBlanks.Open("GR.gra"))
        return false;
    // The light flag must be known before LoadUprightFaces and the file names below use it. A
    // stored 0 means light, as SetTileSet writes it.
    m_light = ReadOptionDword(RegistryKey(), "TileSet", 0) == 0 ? 1 : 0;
    m_upright = ReadOptionBool(RegistryKey(), "TileSetUpright", false) ? 1 : 0;
    if (m_upright)
        LoadUprightFaces();
    if (!m_currentTiles.Open(m_light ? "WB.gra" : "WB_Dark.gra") ||
        !m_currentBlanks.Open(m_light ? "WR.gra" : "WR_Dark.gra") ||
        !m_rackFile.Open(m_light ? "WBRack.gra" : "WBRack_Dark.gra"))
        return false;
    BuildCellRects();
    if (!m_upright)
        BuildAllPieces();
    m_rackPictures = m_rackFile.LoadAll(kRackPictures);
    // The rack pictures are now held in memory, so this file can close; the other four are still
    // needed by MakeTileGraphic and PrepareLetter.
    m_rackFile.Close();
    m_loaded = true;
    return true;
}

// A face file that cannot be opened gives an empty list, and tiles of that kind then come back
// null instead of failing the load.
void CTileSet::LoadUprightFaces()
{
    FreeFaces();
    const auto load = [](const char* name)
    {
        CPictureFile file;
        return file.Open(name) ? file.LoadAll(kFaceFileEntries)
                               : std::vector<std::unique_ptr<CCoreGraphic>>();
    };
    m_currentFaces = load(m_light ? "Upright_Light.gra" : "Upright_Dark.gra");
    m_currentBlankFaces = load(m_light ? "Upright_Light_Blank.gra" : "Upright_Dark_Blank.gra");
    m_earlierFaces = load("Upright_Gold.gra");
    m_earlierBlankFaces = load("Upright_Gold_Blank.gra");
}

void CTileSet::FreeFaces()
{
    m_currentFaces.clear();
    m_currentBlankFaces.clear();
    m_earlierFaces.clear();
    m_earlierBlankFaces.clear();
}

void CTileSet::BuildCellRects()
{
    CNinePieceGraphic sample;
    if (!sample.Build(&m_currentTiles, 0))
        return;
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t col = 0; col < 15; ++col)
        {
            // Cells of one zone share its sample's rectangle: row 9, column 10 uses piece 1 x 3 +
            // 2 = 5. If the sample cannot be built, the rectangles keep their former values.
            const CCoreGraphicHeader& piece = sample.Piece((row / 5) * 3 + col / 5)->GetHeader();
            CoreSetRect(&m_cellRects[row][col], piece.x, piece.y, piece.x + piece.width,
                        piece.y + piece.height);
        }
}

// Codes that already have a summary are skipped, so a repeated call adds no duplicates; a code
// whose pictures cannot be read is left out.
void CTileSet::BuildAllPieces()
{
    for (int32_t code = 0; code < kTilePictureCodes; ++code)
        if (!FindPiece(code))
        {
            auto graphic = std::make_unique<CNinePieceGraphic>();
            if (graphic->Build(&m_currentTiles, code))
                m_pieces.push_back({std::move(graphic), code});
        }
}

// The pointer stays good when the vector grows, because only the owning pointers move; clearing
// m_pieces ends it, so m_cachedPiece must be reset at the same time.
CNinePieceGraphic* CTileSet::FindPiece(int32_t code)
{
    for (CPieceEntry& entry : m_pieces)
        if (entry.code == code)
            return entry.graphic.get();
    return nullptr;
}

std::unique_ptr<CCoreGraphic> CTileSet::MakeTileGraphic(bool earlier, bool blank, char letter,
                                                        int32_t row, int32_t col)
{
    const int32_t code = CodeIndex(letter);
    if (code < 0 || row < 0 || row > 14 || col < 0 || col > 14)
        return nullptr;
    if (m_upright)
    {
        auto& faces = earlier ? (blank ? m_earlierBlankFaces : m_earlierFaces)
                              : (blank ? m_currentBlankFaces : m_currentFaces);
        // The face sized for the row, so that tiles shrink with depth as the squares do.
        const size_t rowFace = size_t(kTilePictureCodes * (row + 1) + code);
        // Row 14, code 26 is entry 27 x 15 + 26 = 431, the last of the 432. A shorter list falls
        // back to the code's unsized face.
        if (rowFace < faces.size())
            return CopyGraphic(faces[rowFace].get());
        return size_t(code) < faces.size() ? CopyGraphic(faces[size_t(code)].get()) : nullptr;
    }
    CPictureFile& file = earlier ? (blank ? m_earlierBlanks : m_earlierTiles)
                                 : (blank ? m_currentBlanks : m_currentTiles);
    std::unique_ptr<CCoreGraphic> graphic = file.Load(PerCellEntry(code, row, col));
    // The service hook runs after each read from a per-cell file, even a failed one; upright faces
    // come from memory and skip it.
    if (m_surface && m_surface->m_service)
        m_surface->m_service();
    return graphic;
}

CCoreGraphic* CTileSet::RackPicture(int32_t entry) const
{
    return entry >= 0 && size_t(entry) < m_rackPictures.size() ? m_rackPictures[size_t(entry)].get()
                                                               : nullptr;
}

void CTileSet::DrawRackTile(char letter, uint32_t layer, int32_t x, int32_t y, bool selected)
{
    const int32_t code = CodeIndex(letter);
    // Pictures come in pairs, selected first: code 3 uses entry 6 when selected and 7 otherwise.
    CCoreGraphic* picture = code < 0 ? nullptr : RackPicture(2 * code + (selected ? 0 : 1));
    if (picture && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->DrawGraphic(layer, picture, x, y, nullptr);
}

// In the flat style row and col pick the zone's piece and must lie within 0 to 14, as they are not
// checked here. The upright style ignores them and uses the unsized face.
void CTileSet::DrawCarriedTile(char letter, uint32_t layer, int32_t x, int32_t y, int32_t row,
                               int32_t col)
{
    const int32_t code = CodeIndex(letter);
    if (code < 0 || !m_surface || !m_surface->m_pipeline)
        return;
    if (m_upright)
    {
        if (size_t(code) < m_currentFaces.size())
            m_surface->m_pipeline->DrawGraphic(layer, m_currentFaces[size_t(code)].get(), x, y,
                                               nullptr);
        return;
    }
    // Repeated draws of one letter skip the search. A miss stores -1, so a summary added later by
    // PrepareLetter is found.
    if (code != m_cachedCode || !m_cachedPiece)
    {
        m_cachedPiece = FindPiece(code);
        m_cachedCode = m_cachedPiece ? code : -1;
    }
    if (m_cachedPiece)
        m_surface->m_pipeline->DrawGraphic(layer, m_cachedPiece->Piece((row / 5) * 3 + col / 5), x,
                                           y, nullptr);
}

void CTileSet::GetCellRect(CCoreRect* out, int32_t row, int32_t col) const
{
    *out = m_cellRects[row][col];
}

void CTileSet::PrepareLetter(char letter)
{
    const int32_t code = CodeIndex(letter);
    if (code < 0 || FindPiece(code) || !m_currentTiles.IsOpen())
        return;
    auto graphic = std::make_unique<CNinePieceGraphic>();
    if (graphic->Build(&m_currentTiles, code))
        m_pieces.push_back({std::move(graphic), code});
}

void CTileSet::SetTileSet(bool light)
{
    WriteOptionDword(RegistryKey(), "TileSet", light ? 0 : 1);
    if ((m_light != 0) == light)
        return;
    // The codes are saved before the pieces go, so that the same letters can be prepared from the
    // new files.
    std::vector<int32_t> noted;
    for (const CPieceEntry& entry : m_pieces)
        noted.push_back(entry.code);
    CloseFiles();
    m_pieces.clear();
    m_cachedPiece = nullptr;
    m_cachedCode = -1;
    m_light = light ? 1 : 0;
    if (!m_loaded)
        return;
    // Load reads the light flag from the stored option again, which is why the option is written
    // first.
    Load();
    // In the upright style Load builds no summaries, so this loop restores them; in the flat style
    // it finds them already there. Code 26 maps back to '{'.
    for (int32_t code : noted)
        PrepareLetter(char('a' + code));
}

void CTileSet::SetUprightTileSet(bool upright)
{
    WriteOptionBool(RegistryKey(), "TileSetUpright", upright);
    if ((m_upright != 0) == upright)
        return;
    m_upright = upright ? 1 : 0;
    if (upright)
    {
        LoadUprightFaces();
        return;
    }
    // The summaries are rebuilt from the current files, and the cached pointer goes with the
    // pieces it pointed into.
    m_pieces.clear();
    m_cachedPiece = nullptr;
    m_cachedCode = -1;
    FreeFaces();
    BuildAllPieces();
}
