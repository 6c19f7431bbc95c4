/*
 * Loads the animated effects of the board and plays them as words are laid, challenged or listed.
 * The lines of the effects file become a list, the list is resolved to fixed slots, and the slots
 * get their picture frames when the effects are switched on, so these steps must run in that
 * order. Showing a play also ages the tile states 0, 1 and 2, by which a lost challenge and the
 * premium lookup tell fresh tiles from old ones. The training layouts write words straight onto
 * the board, in pages and along the bottom row.
 */
#include "core/CoreAnimation.h"
#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/BoardGeometry.h"
#include "game/GameInterface.h"
#include "game/LexavantBoard.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "guisys/GuiSysTextReaders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// PlayPremiumEffect and the slot numbers below depend on this order: an across name stands on an
// even slot with its down twin right after it.
const char* const kSlotNames[kEffectSlots] = {"TileFreezeAcross",
                                              "TileFreezeDown",
                                              "DoubleLetterFreezeAcross",
                                              "DoubleLetterFreezeDown",
                                              "TripleLetterFreezeAcross",
                                              "TripleLetterFreezeDown",
                                              "DoubleWordFreezeAcross",
                                              "DoubleWordFreezeDown",
                                              "TripleWordFreezeAcross",
                                              "TripleWordFreezeDown",
                                              "Challenge",
                                              "Challenge_Center",
                                              "BingoCenter",
                                              "BingoLeft",
                                              "BingoRight"};
constexpr int32_t kChallengeSlot = 10;
constexpr int32_t kChallengeCentreSlot = 11;
constexpr int32_t kBingoSlot = 12;

// An anchor outside 0 to 3, such as the default -1 of a line without that field, gives null, and
// the callers then start nothing.
std::unique_ptr<CCoreAnimation> MakeAnimation(int32_t anchor)
{
    switch (anchor)
    {
    case 0:
        return std::make_unique<CCoreAnimation>();
    case 1:
        return std::make_unique<CCoreAnimationCentered>();
    case 2:
        return std::make_unique<CCoreAnimationCenteredOnFirst>();
    case 3:
        return std::make_unique<CCoreAnimationCenteredOnLast>();
    default:
        return nullptr;
    }
}

// Words of the length side by side in a row, a free column between them: two of seven letters
// (columns 0 and 8); a word of the whole row or longer leaves one a row.
int32_t WordsPerRow(int32_t length)
{
    // The added column stands for the gap that the last word does not need: four letters give 16 /
    // 5 = 3 words, at columns 0, 5 and 10. The inner max keeps a length of -1 from dividing by
    // zero.
    return std::max(1, (kBoardCells + 1) / (std::max(length, 0) + 1));
}

// The cells of a record's word, in order.
template <typename Visit> void ForEachWordCell(const UIPlayRecord* record, Visit visit)
{
    if (record->m_row < 0 || record->m_column < 0)
        return;
    const bool across = record->m_direction == 1;
    // strnlen stops at the size of the array in case the letters fill it without a terminating
    // zero.
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t row = record->m_row + (across ? 0 : i);
        const int32_t col = record->m_column + (across ? i : 0);
        // The walk ends at the edge of the board, so a word cut off there is never visited with
        // the last flag set.
        if (row >= kBoardCells || col >= kBoardCells)
            return;
        visit(i, row, col, i == length - 1);
    }
}
} // namespace

std::vector<BoardEffect> ReadBoardEffects(const char* path)
{
    std::vector<BoardEffect> effects;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return effects;
    char line[512];
    while (ReadConfigLine(line, sizeof line, file))
    {
        if (std::strcmp(line, "END_OF_FILE") == 0)
            break;
        char name[128] = {}, frames[260] = {};
        BoardEffect effect;
        // The widths are one less than the buffers, to leave room for the zero. Fields missing at
        // the end keep their defaults: "X 0 a 50" sets kind 0 and interval 50 but leaves stagger 0
        // and anchor -1.
        const int32_t fields =
            std::sscanf(line, "%127s %d %259s %d %d %d", name, &effect.kind, frames,
                        &effect.interval, &effect.stagger, &effect.anchor);
        // A blank line makes sscanf return a negative value and is skipped here; a name alone is
        // enough to be kept.
        if (fields < 1)
            continue;
        effect.name = name;
        effect.file = frames;
        // A later line with the same name and kind wins: the newest stands first.
        effects.insert(effects.begin(), std::move(effect));
    }
    std::fclose(file);
    return effects;
}

void CLexavantBoard::LoadBoardEffects()
{
    // m_resolvedEffects points into this list, so ResolveBoardEffects has to run again after a
    // reload.
    m_effects.clear();
    char path[260] = "BoardEffects.dat";
    if (FindDataFile(path, kDataFolder))
        m_effects = ReadBoardEffects(path);
}

const BoardEffect* CLexavantBoard::FindBoardEffect(const char* name, int32_t kind) const
{
    for (const BoardEffect& effect : m_effects)
        if (effect.kind == kind && effect.name == name)
            return &effect;
    return nullptr;
}

void CLexavantBoard::ResolveBoardEffects()
{
    // A name absent from the list leaves null in its slot, which loading and playing both take as
    // no effect.
    for (int32_t slot = 0; slot < kEffectSlots; ++slot)
        m_resolvedEffects[slot] = FindBoardEffect(kSlotNames[slot], 0);
}

void CLexavantBoard::LoadEffectFrames(int32_t slot)
{
    // Cleared first, so that an unresolved effect or a file that does not open leaves an empty set
    // and not the old frames.
    m_effectFrames[slot].frames.clear();
    const BoardEffect* effect = m_resolvedEffects[slot];
    CPictureFile file;
    if (effect && file.Open(effect->file.c_str()))
        m_effectFrames[slot].frames = file.LoadAll();
}

void CLexavantBoard::FreeEffectFrames()
{
    // The animations were given raw pointers to these frames, so they have to go before the
    // pictures do.
    m_animations.clear();
    for (EffectFrameSet& set : m_effectFrames)
        set.frames.clear();
}

void CLexavantBoard::SetBoardAnimations(bool on)
{
    if ((m_animationsOption != 0) == on)
        return;
    m_animationsOption = on ? 1 : 0;
    if (!RegistryKey().empty())
        WriteOptionBool(RegistryKey(), "BoardAnimations", on);
    // Switching the option on during a pause only records it; the effects start when
    // PauseBoardAnimations is called with false.
    RunAnimations(on && !m_animationsPaused);
}

void CLexavantBoard::PauseBoardAnimations(bool paused)
{
    m_animationsPaused = paused ? 1 : 0;
    RunAnimations(m_animationsOption && !paused);
}

void CLexavantBoard::RunAnimations(bool on)
{
    // Without this test a second start would insert another layer and lose the number of the
    // first.
    if ((m_animationsOn != 0) == on)
        return;
    m_animationsOn = on ? 1 : 0;
    CDrawingPipeline* pipeline = m_surface ? m_surface->m_pipeline : nullptr;
    if (!on)
    {
        if (pipeline && m_animationLayer >= 0)
            pipeline->DestroyLayer(uint32_t(m_animationLayer));
        m_animationLayer = -1;
        FreeEffectFrames();
        return;
    }
    using namespace BoardGeometry;
    if (pipeline && m_boardLayer >= 0)
    {
        const uint32_t layer =
            pipeline->InsertLayerBefore(uint32_t(m_boardLayer), EFFECT_LAYER_X, EFFECT_LAYER_Y,
                                        EFFECT_LAYER_WIDTH, EFFECT_LAYER_HEIGHT, 4, 1);
        // After a failed insert the effects count as on, but the layer stays -1 and the play
        // methods return early.
        m_animationLayer = layer == CORE_NO_LAYER ? -1 : int32_t(layer);
    }
    for (int32_t slot = 0; slot < kEffectSlots; ++slot)
        LoadEffectFrames(slot);
}

void CLexavantBoard::AddAnimation(std::unique_ptr<CCoreAnimation> animation)
{
    // Newest first, which is also the order in which Redraw goes through them.
    m_animations.insert(m_animations.begin(), std::move(animation));
}

void CLexavantBoard::PlayCellEffect(int32_t slot, int32_t row, int32_t col, int32_t index,
                                    uint32_t now)
{
    const BoardEffect* effect = m_resolvedEffects[slot];
    EffectFrameSet& frames = m_effectFrames[slot];
    if (!m_animationsOn || !effect || frames.frames.empty() || m_animationLayer < 0)
        return;
    std::unique_ptr<CCoreAnimation> animation = MakeAnimation(effect->anchor);
    if (!animation)
        return;
    const CCoreRect cell = CellRect(row, col);
    int32_t x = 0, y = 0;
    // CellRect is in screen coordinates and the animation wants those of its layer, so the centre
    // of the cell is converted.
    m_surface->m_pipeline->ScreenToLayer(uint32_t(m_animationLayer),
                                         cell.left + (cell.right - cell.left) / 2,
                                         cell.top + (cell.bottom - cell.top) / 2, &x, &y);
    std::vector<CCoreGraphic*> pictures;
    for (auto& frame : frames.frames)
        pictures.push_back(frame.get());
    // Stagger times index is the delay: 40 and index 3 start the animation 120 clock units after
    // now. The sum is made in uint32_t so that a clock near its limit wraps round without signed
    // overflow.
    animation->Init(m_surface->m_pipeline, uint32_t(m_animationLayer),
                    int32_t(now + uint32_t(effect->stagger * index)), effect->interval,
                    int32_t(pictures.size()), pictures.data(), x, y);
    AddAnimation(std::move(animation));
}

void CLexavantBoard::PlayPremiumEffect(bool across, int32_t row, int32_t col, int32_t index,
                                       uint32_t now)
{
    if (!m_animationsOn)
        return;
    // Maps the premium type to the across slot of its pair; the centre (3) shares the double word
    // slots. A triple word square (5) in a downward word gives 8 + 1 = 9, TripleWordFreezeDown.
    static constexpr int32_t kSlotOfSquare[6] = {0, 2, 4, 6, 6, 8};
    PlayCellEffect(kSlotOfSquare[GetPremiumSquareType(row, col)] + (across ? 0 : 1), row, col,
                   index, now);
}

void CLexavantBoard::StartEffectAnimation()
{
    const BoardEffect* effect = m_resolvedEffects[kBingoSlot];
    EffectFrameSet& frames = m_effectFrames[kBingoSlot];
    if (!m_animationsOn || !effect || frames.frames.empty() || m_animationLayer < 0)
        return;
    std::unique_ptr<CCoreAnimation> animation = MakeAnimation(effect->anchor);
    if (!animation)
        return;
    // This effect belongs to no cell: its place is the centre of the first frame, taken from that
    // frame's header.
    const CCoreGraphicHeader& first = frames.frames.front()->GetHeader();
    int32_t x = 0, y = 0;
    m_surface->m_pipeline->ScreenToLayer(uint32_t(m_animationLayer), first.x + first.width / 2,
                                         first.y + first.height / 2, &x, &y);
    std::vector<CCoreGraphic*> pictures;
    for (auto& frame : frames.frames)
        pictures.push_back(frame.get());
    animation->Init(m_surface->m_pipeline, uint32_t(m_animationLayer), int32_t(m_surface->Now()),
                    effect->interval, int32_t(pictures.size()), pictures.data(), x, y);
    AddAnimation(std::move(animation));
}

// An animation's last frame stays on screen when it ends: it is erased as it goes.
void CLexavantBoard::StopAnimations()
{
    for (auto& animation : m_animations)
        animation->EraseFrame();
    m_animations.clear();
}

void CLexavantBoard::ShowPlay(const UIPlayRecord* record)
{
    CAbstractOrvexEventHandler* school = m_surface ? m_surface->SchoolHandler() : nullptr;
    if (school && school->GetMiniGameMode() == 1)
    {
        ShowSchoolPlay(record);
        return;
    }
    const uint32_t now = m_surface ? m_surface->Now() : 0;
    const bool across = record->m_direction == 1;
    // Counts only the tiles laid now, so the delays have no gap over letters already there: five
    // letters with the third on the board get 0, 1, 2 and 3.
    int32_t k = 0;
    ForEachWordCell(record,
                    [&](int32_t i, int32_t row, int32_t col, bool)
                    {
                        BoardCell& cell = m_cells[row][col];
                        // A tile of an earlier play stays as it is, while one still in state 0 is
                        // overwritten with the record's letter.
                        if (cell.letter && cell.tileState != 0)
                            return;
                        // m_blank1 and m_blank2 are positions within the word, not board columns.
                        cell.isBlank = i == record->m_blank1 || i == record->m_blank2 ? 1 : 0;
                        SetLetter(row, col, record->m_letters[i], -1);
                        SetTileState(row, col, 0);
                        // Seven new tiles get the single effect started below in place of one per
                        // cell.
                        if (record->m_newTiles != 7)
                            PlayPremiumEffect(across, row, col, k, now);
                        ++k;
                    });
    // Ages the board by one play: tiles just laid go from 0 to 1, those of the play before from 1
    // to 2. The pass covers tiles outside the word too, so one left in state 0 there would also
    // count as played.
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            BoardCell& cell = m_cells[row][col];
            if (!cell.letter)
                continue;
            if (cell.tileState == 1)
                SetTileState(row, col, 2);
            else if (cell.tileState == 0)
                SetTileState(row, col, 1);
        }
    if (record->m_newTiles == 7)
        StartEffectAnimation();
    UpdateNeighbourFlags();
}

// Adds the word to the paged list that ShowWordPage lays out; of the record only the letters are
// used. The surface and its school handler must exist, as ShowPlay has checked before it calls.
void CLexavantBoard::ShowSchoolPlay(const UIPlayRecord* record)
{
    CAbstractOrvexEventHandler* school = m_surface->SchoolHandler();
    const int32_t length = school->GetTargetWordLength();
    const int32_t perRow = WordsPerRow(length);
    // The score serves as the number of words so far, so the newest has index score - 1. A score
    // of 0 shows nothing, though the player's tiles still go back to the rack.
    const int32_t k = school->GetGameStateScore(0) - 1;
    const uint32_t now = m_surface->Now();
    ReturnNewTilesToRack();
    const int32_t perPage = perRow * 14;
    if (k < 0)
        return;
    // Seven letters give 2 * 14 = 28 words a page, so index 28 is the first that needs page 1: (28
    // + 1) / 28 = 1.
    if (k >= (m_shownPage + 1) * perPage)
        ShowWordPage((k + 1) / perPage, false);
    // Words fill 14 rows downwards before the next group of columns starts: with seven letters,
    // index 17 gives row 3 and group (17 / 14) % 2 = 1, so column 8. ShowWordPage follows the same
    // rule, and the two must change together. Row 14 stays free for ShowLessonWords.
    const int32_t row = k % 14;
    const int32_t start = ((k / 14) % perRow) * (length + 1);
    const int32_t letters = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < letters && start + i < kBoardCells; ++i)
    {
        SetLetter(row, start + i, record->m_letters[i], -1);
        SetTileState(row, start + i, 2);
        PlayPremiumEffect(true, row, start + i, i, now);
    }
}

void CLexavantBoard::ShowChallengeResult(const UIPlayRecord* record, bool stands)
{
    // Being on screen also implies a surface, which the effects need. The cells are changed even
    // when the play screen is not current.
    const bool onScreen = m_surface && m_surface->IsPlayScreenCurrent();
    const uint32_t now = m_surface ? m_surface->Now() : 0;
    const bool across = record->m_direction == 1;
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    int32_t k = 0;
    ForEachWordCell(record,
                    [&](int32_t, int32_t row, int32_t col, bool last)
                    {
                        // A word that stands keeps its tiles, and the effect runs over its old
                        // letters as well as the new ones.
                        if (stands)
                        {
                            if (onScreen)
                                PlayPremiumEffect(across, row, col, k++, now);
                            return;
                        }
                        BoardCell& cell = m_cells[row][col];
                        // State 2 marks tiles of earlier plays, which survive a lost challenge.
                        // States 0 and 1 come off.
                        if (cell.tileState != 2)
                        {
                            SetTileState(row, col, 0);
                            SetLetter(row, col, 0, -1);
                            cell.isBlank = 0;
                            if (onScreen)
                                PlayCellEffect(kChallengeSlot, row, col, k++, now);
                        }
                        // The other indexes stop at length - 1, so with equal staggers this effect
                        // starts after those of the removed tiles.
                        if (last && onScreen)
                            PlayCellEffect(kChallengeCentreSlot, row, col, length, now);
                    });
    UpdateNeighbourFlags();
}

int32_t CLexavantBoard::GetHighestPremium(const UIPlayRecord* record) const
{
    int32_t highest = 0;
    ForEachWordCell(record,
                    [&](int32_t, int32_t row, int32_t col, bool)
                    {
                        // Squares under tiles in state 2 no longer count. The result is the
                        // highest type number, so a double letter (1) and a triple word (5) give
                        // 5, and a word wholly in state 2 gives 0.
                        if (m_cells[row][col].tileState != 2)
                            highest = std::max(highest, GetPremiumSquareType(row, col));
                    });
    return highest;
}

void CLexavantBoard::ShowWordPage(int32_t page, bool force)
{
    if (page == m_shownPage && !force)
        return;
    CAbstractOrvexEventHandler* handler = m_surface ? m_surface->ActiveHandler() : nullptr;
    if (!handler)
        return;
    const int32_t length = handler->GetTargetWordLength();
    const int32_t perRow = WordsPerRow(length);
    m_shownPage = page;
    // The new tiles go back to the rack while they are still on the board, before Clear empties
    // it.
    ReturnNewTilesToRack();
    Clear();
    // Page 1 with seven letters starts at word 2 * 1 * 14 = 28.
    int32_t index = perRow * page * 14;
    bool more = true;
    for (int32_t group = 0; group < perRow && more; ++group)
        for (int32_t row = 0; row < 14 && more; ++row)
        {
            std::string word;
            if (!handler->GetMoveWord(index++, &word))
            {
                // The break leaves the rows and the flag ends the groups, so the first missing
                // word finishes the page.
                more = false;
                break;
            }
            const int32_t start = group * (length + 1);
            for (size_t i = 0; i < word.size() && start + int32_t(i) < kBoardCells; ++i)
            {
                SetLetter(row, start + int32_t(i), word[i], -1);
                SetTileState(row, start + int32_t(i), 2);
            }
        }
    handler->ShowLessonPattern();
    // A full last page has no page after it.
    const int32_t lastPage = (handler->GetMoveCount() - 1) / (perRow * 14);
    // The surface is set here, since without it there would be no handler. With 28 words to a
    // page, 28 words give a last page of 27 / 28 = 0 and 29 words give 1.
    if (IGameInterface* ui = m_surface->m_handlers ? m_surface->m_handlers->m_interface : nullptr)
        ui->SetWordPageButtons(page > 0, page < lastPage);
}

void CLexavantBoard::ShowLessonWords(const char* wordA, const char* wordB)
{
    // Without a surface the type is -1, which the test below turns away.
    const int32_t type = m_surface ? m_surface->RulesGameType() : -1;
    const char* word = type == 5 ? wordB : wordA;
    if (!word || (type != 4 && type != 5 && type != 6))
        return;
    const int32_t length = int32_t(std::strlen(word));
    // Type 4 ends its word at column 5, type 5 starts at column 9 and type 6 centres: four letters
    // start at 2, 9 and (15 - 4) / 2 = 5.
    const int32_t start = type == 4 ? 6 - length : type == 5 ? 9 : (15 - length) / 2;
    // Letters that would fall off the board are left out.
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t col = start + i;
        // The loop goes on because a long word can start left of the board: seven letters of type
        // 4 start at -1, and only the first is lost.
        if (col < 0 || col >= kBoardCells)
            continue;
        SetLetter(14, col, word[i], -1);
        SetTileState(14, col, 2);
    }
}
