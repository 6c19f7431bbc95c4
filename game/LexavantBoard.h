#pragma once

// The 15 x 15 board the user sees and plays on: the board picture, a highlight picture per
// cell, the tile picture of every occupied cell, the typing cursor, the geometry that maps the
// mouse to cells (flat boards, or upright boards in perspective), and a private copy of the
// game that scores the tiles being placed. What the user does on it during a turn lives in
// LexavantBoardPlacement.cpp; plays laid with their effects and the training layouts in
// LexavantBoardEffects.cpp.

#include "core/CoreRect.h"
#include "game/PlayBoard.h"
#include "game/PlayRecord.h"
#include "wordgame/GameState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCoreAnimation;
class CCoreGraphic;
class CTileSet;
struct CPlaySurface;

constexpr int32_t kBoardCells = 15;
constexpr int32_t kEffectSlots = 15;

struct BoardCell
{
    char letter = 0;
    int32_t highlighted = 0;
    int32_t tileState = 0;
    uint8_t isBlank = 0;
    uint8_t nextToTile = 0;
    std::unique_ptr<CCoreGraphic> highlightPicture;
    std::unique_ptr<CCoreGraphic> tilePicture;
};

// Cells from (topRow, leftCol) to (bottomRow, rightCol), inclusive.
struct CCellRange
{
    int32_t topRow, leftCol, bottomRow, rightCol;
};

// One line of "BoardEffects.dat".
struct BoardEffect
{
    std::string name;
    int32_t kind = -1;
    std::string file;
    int32_t interval = -1;
    int32_t stagger = 0;
    int32_t anchor = -1;
};

// The lines of a "BoardEffects.dat" file, the newest first; none when it cannot be opened.
std::vector<BoardEffect> ReadBoardEffects(const char* path);

struct EffectFrameSet
{
    std::vector<std::unique_ptr<CCoreGraphic>> frames;
};

class CLexavantBoard final : public IPlayBoard
{
public:
    CLexavantBoard(const CPlaySurface* surface, int32_t boardLayer, CTileSet* tileSet);
    ~CLexavantBoard();
    CLexavantBoard(const CLexavantBoard&) = delete;
    CLexavantBoard& operator=(const CLexavantBoard&) = delete;

    // Cells.
    char GetLetter(int32_t row, int32_t col) const { return m_cells[row][col].letter; }
    void SetLetter(int32_t row, int32_t col, char letter, int32_t state);
    int32_t GetTileState(int32_t row, int32_t col) const { return m_cells[row][col].tileState; }
    void SetTileState(int32_t row, int32_t col, int32_t state);
    void SetBlank(int32_t row, int32_t col, bool blank) { m_cells[row][col].isBlank = blank; }
    bool IsBlank(int32_t row, int32_t col) const { return m_cells[row][col].isBlank != 0; }
    bool IsHighlighted(int32_t row, int32_t col) const { return m_cells[row][col].highlighted; }
    bool IsNextToTile(int32_t row, int32_t col) const { return m_cells[row][col].nextToTile; }
    void Clear();
    // Clamped to the board.
    void MarkCells(const CCellRange& cells);
    void ClearMarks();
    void UpdateNeighbourFlags();
    void RebuildTileGraphics();

    // Display.
    void SetVisible(bool visible);
    void Redraw() override;
    void DrawCell(int32_t row, int32_t col);
    void DrawWordCursor();
    void EraseWordCursor();
    void SetBoardType(int32_t type, bool redrawBackground);
    bool PointToCell(int32_t x, int32_t y, int32_t* row, int32_t* col) const;
    // The cell's rectangle on screen (its highlight picture's); empty without one.
    CCoreRect CellRect(int32_t row, int32_t col) const;

    // Placement (what the user does during a turn).
    void Update();
    void UpdateTyping();
    void ShowWordCursor(bool show);
    void SetTypingPosition(int32_t row, int32_t col, int32_t direction);
    void TypeBlankLetter(char letter);
    void UpdatePlayStatus();
    bool IsPlacementValid();
    bool GetNewTilesRow(int32_t* row, int32_t* col);
    bool GetNewTilesColumn(int32_t* row, int32_t* col);
    void GetPlay(UIPlayRecord* record);
    int32_t GetProvisionalScore();
    void PlacePlayFromRack(const UIPlayRecord* record) override;
    void ReturnNewTilesToRack() override;
    static void ResetPlayRecord(UIPlayRecord* record);
    void CountNewTilesInPlay(UIPlayRecord* record) const;

    // Effects, plays and training layouts.
    const BoardEffect* FindBoardEffect(const char* name, int32_t kind) const;
    void SetBoardAnimations(bool on) override;
    void PauseBoardAnimations(bool paused) override;
    void PlayCellEffect(int32_t slot, int32_t row, int32_t col, int32_t index, uint32_t now);
    void PlayPremiumEffect(bool across, int32_t row, int32_t col, int32_t index, uint32_t now);
    void StartEffectAnimation();
    void StopAnimations();
    void ShowPlay(const UIPlayRecord* record);
    void ShowSchoolPlay(const UIPlayRecord* record);
    void ShowChallengeResult(const UIPlayRecord* record, bool stands);
    int32_t GetHighestPremium(const UIPlayRecord* record) const;
    void ShowWordPage(int32_t page, bool force);
    void NextWordPage() { ShowWordPage(m_shownPage + 1, false); }
    void PreviousWordPage() { ShowWordPage(m_shownPage - 1, false); }
    void ShowLessonWords(const char* wordA, const char* wordB);

    // The position the handlers bring at each turn.
    CGameState& GetGameCopy() { return m_gameCopy; }
    int32_t GetBoardType() const { return m_boardType; }
    bool IsUpright() const { return (m_boardType & 1) != 0; }
    int32_t GetBoardLayer() const { return m_boardLayer; }
    int32_t GetAnimationLayer() const { return m_animationLayer; }
    bool GetBoardAnimations() const override { return m_animationsOption != 0; }
    size_t GetAnimationCount() const { return m_animations.size(); }
    const CCoreAnimation* GetAnimation(size_t index) const { return m_animations[index].get(); }
    const BoardEffect* GetResolvedEffect(int32_t slot) const { return m_resolvedEffects[slot]; }
    int32_t GetEffectFrameCount(int32_t slot) const
    {
        return int32_t(m_effectFrames[slot].frames.size());
    }
    void SetInputEnabled(bool on) { m_inputEnabled = on ? 1 : 0; }
    bool IsInputEnabled() const { return m_inputEnabled != 0; }
    void SkipInputOnce() { m_skipInputOnce = 1; }
    bool IsSkippingInputOnce() const { return m_skipInputOnce != 0; }
    bool IsWordCursorShown() const { return m_wordCursorShown != 0; }
    int32_t GetTypingRow() const { return m_typingRow; }
    int32_t GetTypingCol() const { return m_typingCol; }
    int32_t GetTypingDirection() const { return m_typingDirection; }
    int32_t GetShownPage() const { return m_shownPage; }
    // Set by the game screen when it opens with the bingo animation over a hidden layer.
    void SetOpeningFlag(bool on) { m_openingFlag = on; }

private:
    void Load();
    void Unload();
    bool LoadBoardGraphics(const char* fileName);
    bool LoadHighlights();
    void LoadBoardGeometry();
    void LoadBoardEffects();
    void ResolveBoardEffects();
    void LoadEffectFrames(int32_t slot);
    void FreeEffectFrames();
    // Makes the effects layer and loads the frames, or frees both.
    void RunAnimations(bool on);
    void MakeTilePicture(int32_t row, int32_t col);
    void DrawTileOf(int32_t row, int32_t col, const CCoreRect* clip);
    void DrawCellContent(int32_t row, int32_t col, const CCoreRect* clip);
    CCoreRect WordCursorRect() const;
    const std::string& RegistryKey() const;
    // Any cell of the board under the point, before the training filter.
    bool HitCell(int32_t x, int32_t y, int32_t* row, int32_t* col) const;
    bool TrainingFilter(int32_t row, int32_t col) const;
    // In an anagram round, the square of the answer row that a release elsewhere on the board
    // goes to: next to the lesson's letters, else where the word would stand centred.
    bool AnswerSquareFor(int32_t x, int32_t y, int32_t* col) const;
    void ReleaseOnAnswerRow(int32_t col);
    void TypeBackspace();
    void EndHover();
    void UpdateHover(bool over, int32_t row, int32_t col);
    void HandleLeftRelease(int32_t row, int32_t col);
    void HandleRightPress(int32_t row, int32_t col);
    void UpdateAnimations();
    bool FindNewTiles(bool rowTest, int32_t* row, int32_t* col);
    bool IsMoveAsked() const;
    void TakeFromRack(char letter);
    void GiveToRack(int32_t row, int32_t col);
    void AddAnimation(std::unique_ptr<CCoreAnimation> animation);

    const CPlaySurface* m_surface;
    uint8_t m_inputEnabled = 1;
    // Starts hidden: the opening movies hide its layer and the board screen shows it again.
    uint8_t m_visible = 0;
    uint8_t m_skipInputOnce = 0;
    int32_t m_boardLayer;
    int32_t m_animationLayer = -1;
    std::unique_ptr<CCoreGraphic> m_boardPicture;
    CTileSet* m_tileSet;
    int32_t m_boardType = 0;
    BoardCell m_cells[kBoardCells][kBoardCells];
    int32_t m_typingRow = -1;
    int32_t m_typingCol = -1;
    int32_t m_typingDirection = 1;
    uint8_t m_wordCursorShown = 0;
    std::unique_ptr<CCoreGraphic> m_wordCursorAcross;
    std::unique_ptr<CCoreGraphic> m_wordCursorDown;
    // Top-left, top-right, bottom-left, bottom-right corner of the playing area.
    int32_t m_cornerX[4] = {};
    int32_t m_cornerY[4] = {};
    int32_t m_rowLines[16] = {};
    double m_centre = 0, m_halfBottom = 0, m_halfTop = 0, m_slope = 0, m_intercept = 0;
    double m_columnWidth = 0;
    int32_t m_hoverRow = -1;
    int32_t m_hoverCol = -1;
    uint8_t m_hoverWasHighlighted = 0;
    int32_t m_blankRow = -1;
    int32_t m_blankCol = -1;
    std::vector<BoardEffect> m_effects;
    EffectFrameSet m_effectFrames[kEffectSlots];
    const BoardEffect* m_resolvedEffects[kEffectSlots] = {};
    std::vector<std::unique_ptr<CCoreAnimation>> m_animations;
    CGameState m_gameCopy;
    // The player's option, a pause that leaves it as it is, and whether the effects run: the
    // option on and no pause.
    uint8_t m_animationsOption = 0;
    uint8_t m_animationsPaused = 0;
    uint8_t m_animationsOn = 0;
    int32_t m_shownPage = 0;
    bool m_openingFlag = false;
};

// 0 plain, 1 double letter, 2 triple letter, 3 centre, 4 double word, 5 triple word.
int32_t GetPremiumSquareType(int32_t row, int32_t col);
// Letters 'a'..'z', then the blank: the full distribution minus every tile on the board.
const uint16_t* GetUnseenTileCounts(const CLexavantBoard& board);
