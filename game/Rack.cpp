/*
 * Holds the player's tiles in a row of slots, draws them on a layer and turns mouse input into
 * moves. Update runs a small state machine: idle takes clicks, a right press on a tile starts a
 * drag, and Shuffle and Sort start an animation. During a drag or an animation m_letters still has
 * the old order, and the new one is kept aside until EndShuffle or FinishAnimation puts it in
 * place. Methods that add, remove or set tiles call both first, so that a pending order cannot
 * overwrite their change. An exchange moves tiles out of the slots into a separate list until it
 * is committed or cancelled.
 */
#include "game/Rack.h"

#include "core/CoreRect.h"
#include "core/DrawingPipeline.h"
#include "game/BoardGeometry.h"
#include "game/GameInterface.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/TileSet.h"
#include "guisys/GuiSysLifeCycle.h"
#include "wordgame/GameSetup.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

using namespace BoardGeometry;

namespace
{
constexpr int32_t kLetterValues[26] = {1, 3, 3, 2,  1, 4, 2, 4, 1, 8, 5, 1, 3,
                                       1, 1, 3, 10, 1, 1, 1, 1, 4, 4, 8, 4, 10};
// A letter's position is its rank, so y counts as a vowel and the blank '{', at rank 6, stands
// between vowels and consonants.
constexpr const char* kVowelsFirst = "aeiouy{bcdfghjklmnpqrstvwxz";
constexpr int32_t kRaise = RACK_Y - RACK_RAISED_Y;

// The game's blank '?' is the rack's '{': every letter the rack is given or asked for goes
// through this, or a drawn blank would not find the one laid before the draw.
char RackLetter(char letter)
{
    return letter == '?' ? '{' : letter;
}

// The blank and anything else outside a to z is worth 0.
int32_t Value(char letter)
{
    return letter >= 'a' && letter <= 'z' ? kLetterValues[letter - 'a'] : 0;
}

int32_t VowelRank(char letter)
{
    // strchr also finds the terminating null, so an empty slot needs the extra test on letter.
    // Unlisted characters get 27, after z.
    const char* at = std::strchr(kVowelsFirst, letter);
    return at && letter ? int32_t(at - kVowelsFirst) : 27;
}

// The sort key of a tile: smaller comes first.
int32_t SortKey(int32_t mode, char letter)
{
    const int32_t index = letter - 'a'; // the blank '{' is 26, after z
    switch (mode)
    {
    case RACK_SORT_ALPHABETICAL:
        return index;
    case RACK_SORT_REVERSE_ALPHABETICAL:
        // z gives 0 and a gives 25, so the blank needs -1 to come first.
        return letter == '{' ? -1 : 25 - index;
    case RACK_SORT_LOW_VALUE_FIRST:
        return Value(letter);
    case RACK_SORT_HIGH_VALUE_FIRST:
        // The blank's value of 0 would already put it after the other letters; 1000 makes that
        // place explicit.
        return letter == '{' ? 1000 : -Value(letter);
    case RACK_SORT_VOWELS_FIRST:
        return VowelRank(letter);
    default:
        // The exact reverse of vowels first: consonants from z down to b, then the blank, then y,
        // u, o, i, e, a.
        return -VowelRank(letter);
    }
}
} // namespace

// Empty slots come before letters, so a sort gathers them at the left. Equal tiles give false both
// ways, which keeps Sort from swapping them.
bool RackSortsBefore(int32_t mode, char a, char b)
{
    if (!a || !b)
        return !a && b;
    return SortKey(mode, a) < SortKey(mode, b);
}

// A layer of -1 asks the rack to create its own, while another value names a layer that the caller
// keeps. Only a layer created here is marked as owned, and the destructor destroys no other.
CRack::CRack(const CPlaySurface* surface, int32_t layer)
    : m_surface(surface), m_layer(layer), m_random(uint32_t(std::time(nullptr) / 2))
{
    CDrawingPipeline* pipeline = m_surface ? m_surface->m_pipeline : nullptr;
    if (m_layer == -1 && pipeline)
    {
        // The rack lies in the game bar, so above the menus; without menus, above the board.
        int32_t below = GetMenuLayerId();
        if (below < 0 && m_surface->m_board)
            below = m_surface->m_board->GetBoardLayer();
        const uint32_t id =
            below >= 0 ? pipeline->InsertLayerBefore(uint32_t(below), RACK_X, RACK_Y, RACK_WIDTH,
                                                     RACK_HEIGHT, 4, 1)
                       : pipeline->AddLayerTop(RACK_X, RACK_Y, RACK_WIDTH, RACK_HEIGHT, 4, 1);
        m_layer = id == CORE_NO_LAYER ? -1 : int32_t(id);
        m_ownsLayer = m_layer >= 0 ? 1 : 0;
    }
    // A layer passed in may lie elsewhere, so it is brought to the rack's lowered position too.
    if (pipeline && m_layer >= 0)
        pipeline->MoveLayer(uint32_t(m_layer), RACK_X, RACK_Y);
    RedrawAll();
}

CRack::~CRack()
{
    if (m_ownsLayer && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->DestroyLayer(uint32_t(m_layer));
}

std::string CRack::SlotText() const
{
    std::string text;
    for (char letter : m_letters)
        text += letter ? letter : '.';
    return text;
}

// Takes screen coordinates and returns -1 outside the slots. A slot is RACK_PITCH wide, so the gap
// to the right of a tile belongs to that tile's slot.
int32_t CRack::SlotAt(int32_t x, int32_t y) const
{
    const int32_t slot = (x - 36) / RACK_PITCH - 4;
    // A lowered rack's y is shifted up by kRaise, so one test against the raised position serves
    // both states.
    const int32_t top = m_raised ? y : y - kRaise;
    if (x < 36 || slot < 0 || slot >= kRackSlots || top < RACK_RAISED_Y ||
        top > RACK_RAISED_Y + RACK_HEIGHT)
        return -1;
    return slot;
}

void CRack::EraseLayer()
{
    if (!m_surface || !m_surface->m_pipeline || m_layer < 0)
        return;
    // The tiles of a shuffle or a drag lie between the slots too: a slot's erase misses them.
    CCoreRect whole;
    CoreSetRect(&whole, 0, 0, RACK_WIDTH, RACK_HEIGHT);
    m_surface->m_pipeline->EraseRect(uint32_t(m_layer), &whole, nullptr);
}

// Positions are relative to the layer, so slot 0 starts at x 0. Nothing is drawn while another
// screen is current, but the slot keeps its contents for a later redraw.
void CRack::DrawSlot(int32_t slot)
{
    if (!m_surface || !m_surface->m_pipeline || m_layer < 0 || !m_surface->IsPlayScreenCurrent())
        return;
    CCoreRect column;
    CoreSetRect(&column, RACK_PITCH * slot, 0, RACK_PITCH * slot + RACK_TILE_WIDTH, RACK_HEIGHT);
    m_surface->m_pipeline->EraseRect(uint32_t(m_layer), &column, nullptr);
    // A tile chosen for the exchange shows in the rim of a picked-up tile.
    const bool chosen = !m_letters[slot] && m_exchangeSlots[slot];
    const char letter = chosen ? m_exchangeSlots[slot] : m_letters[slot];
    if (letter && m_surface->m_tileSet)
        m_surface->m_tileSet->DrawRackTile(letter, uint32_t(m_layer), RACK_PITCH * slot, 0, chosen);
}

void CRack::RedrawAll()
{
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        DrawSlot(slot);
}

// Jumps to the end of a shuffle or sort by taking over the order that was prepared when it
// started. In other states it does nothing, so callers need not check.
void CRack::FinishAnimation()
{
    if (m_state != RACK_ANIMATING)
        return;
    m_state = RACK_IDLE;
    std::memcpy(m_letters, m_newLetters, sizeof m_letters);
    RedrawAll();
}

bool CRack::AddTile(char letter)
{
    letter = RackLetter(letter);
    EndShuffle();
    // A tile that arrives during a shuffle or sort lands among the tiles' new places.
    FinishAnimation();
    if (m_surface && m_surface->m_tileSet)
        m_surface->m_tileSet->PrepareLetter(letter);
    // The search prefers slot 4 in game type 6, then the first free slot from 1 upwards, and slot
    // 0 only when the others are taken. A full rack returns false and stays unchanged.
    int32_t slot = -1;
    if (m_surface && m_surface->RulesGameType() == 6 && !m_letters[4])
        slot = 4;
    for (int32_t i = 1; i < kRackSlots && slot < 0; ++i)
        if (!m_letters[i])
            slot = i;
    if (slot < 0 && !m_letters[0])
        slot = 0;
    if (slot < 0)
        return false;
    m_letters[slot] = letter;
    DrawSlot(slot);
    return true;
}

bool CRack::RemoveTile(char letter)
{
    letter = RackLetter(letter);
    // A drag in progress would lay its record of the tiles back, this one among them.
    EndShuffle();
    FinishAnimation();
    // Only the leftmost match goes, so of two equal tiles one remains.
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        if (m_letters[slot] == letter)
        {
            m_letters[slot] = 0;
            DrawSlot(slot);
            return true;
        }
    return false;
}

bool CRack::Contains(char letter) const
{
    // While an animation runs, m_newLetters is the order that will stay.
    const char* letters = m_state == RACK_ANIMATING ? m_newLetters : m_letters;
    return letter && std::memchr(letters, RackLetter(letter), kRackSlots) != nullptr;
}

// Tiles chosen for an exchange are not counted, as ClickSlot has emptied their slots.
int32_t CRack::CountTiles() const
{
    const char* letters = m_state == RACK_ANIMATING ? m_newLetters : m_letters;
    return int32_t(std::count_if(letters, letters + kRackSlots, [](char c) { return c != 0; }));
}

void CRack::EmptySlots()
{
    std::memset(m_letters, 0, sizeof m_letters);
    std::memset(m_exchangeSlots, 0, sizeof m_exchangeSlots);
}

// Compares the tiles regardless of order and gaps, by sorting both sides. A tile marked for
// exchange makes the answer false, so SetTiles then lays the rack afresh and drops the marks.
bool CRack::HoldsExactly(const char* text) const
{
    // At most eight letters reach the slots.
    std::string given(text, std::min<size_t>(std::strlen(text), 8));
    std::transform(given.begin(), given.end(), given.begin(), RackLetter);
    std::string held;
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
    {
        if (m_exchangeSlots[slot])
            return false;
        if (m_letters[slot])
            held += m_letters[slot];
    }
    std::sort(given.begin(), given.end());
    std::sort(held.begin(), held.end());
    return given == held;
}

void CRack::SetTiles(const char* text)
{
    EndShuffle();
    FinishAnimation();
    // The position comes again after every other seat's move: the player's tiles have not
    // changed, and the order they put them in stays.
    if (!HoldsExactly(text))
    {
        EmptySlots();
        // At most eight letters: slot 8 stays free.
        const int32_t length = int32_t(std::min<size_t>(std::strlen(text), 8));
        // Centres the tiles: three letters start at slot 3, seven at slot 1 and eight at slot 0.
        const int32_t first = (kRackSlots - length) / 2;
        for (int32_t i = 0; i < length && first + i <= 7; ++i)
        {
            const char letter = RackLetter(text[i]);
            m_letters[first + i] = letter;
            if (m_surface && m_surface->m_tileSet)
                m_surface->m_tileSet->PrepareLetter(letter);
        }
    }
    if (m_surface && m_surface->IsPlayScreenCurrent())
        RedrawAll();
}

// Unlike SetTiles, this lays the letters from slot 0 in the given order even if the rack already
// holds the same tiles.
void CRack::SetTilesFromLeft(const char* text)
{
    EndShuffle();
    FinishAnimation();
    EmptySlots();
    RedrawAll();
    for (int32_t i = 0; i < 8 && text[i]; ++i)
    {
        m_letters[i] = RackLetter(text[i]);
        if (m_surface && m_surface->m_tileSet)
            m_surface->m_tileSet->PrepareLetter(m_letters[i]);
        DrawSlot(i);
    }
}

void CRack::Clear()
{
    EmptySlots();
    RedrawAll();
}

// SlotAt reads m_raised, so clicks follow the layer to its new height.
void CRack::SetRaised(bool raised)
{
    m_raised = raised ? 1 : 0;
    if (m_surface && m_surface->m_pipeline && m_layer >= 0)
        m_surface->m_pipeline->MoveLayer(uint32_t(m_layer), RACK_X,
                                         int16_t(raised ? RACK_RAISED_Y : RACK_Y));
}

void CRack::SetHidden(bool hidden)
{
    m_hidden = hidden ? 1 : 0;
    if (m_surface && m_surface->m_pipeline && m_layer >= 0)
        m_surface->m_pipeline->SetLayerActive(uint32_t(m_layer), hidden ? 0 : 1);
}

// Starts an empty list. ClickSlot adds to it, and CommitExchange or CancelExchange ends it.
// Zeroing the whole buffer also keeps the list terminated as letters are appended.
void CRack::BeginExchange()
{
    std::memset(m_exchangeLetters, 0, sizeof m_exchangeLetters);
    std::memset(m_exchangeSlots, 0, sizeof m_exchangeSlots);
    m_exchangeMode = 1;
}

// Removes the marks but does not put the tiles back. m_exchangeLetters is left alone because
// CommitExchange still needs it afterwards.
void CRack::EndExchange()
{
    m_exchangeMode = 0;
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        if (m_exchangeSlots[slot])
        {
            m_exchangeSlots[slot] = 0;
            DrawSlot(slot);
        }
}

IGameInterface* CRack::Interface() const
{
    return m_surface && m_surface->m_handlers ? m_surface->m_handlers->m_interface : nullptr;
}

// The reply goes out even when no tile was chosen, then with an empty string; the bag is shown
// only for at least one tile.
void CRack::CommitExchange()
{
    EndExchange();
    if (IGameInterface* ui = Interface(); ui && m_exchangeLetters[0])
        ui->ShowBagTiles(int32_t(std::strlen(m_exchangeLetters)));
    if (m_surface && m_surface->m_gameHandler)
        m_surface->m_gameHandler->ReplyExchange(m_exchangeLetters);
}

void CRack::CancelExchange()
{
    // The list is copied because it is cleared before the tiles go back. AddTile puts each one in
    // the next free slot, not necessarily the one it came from, and turns '?' into the rack's '{'
    // again.
    char letters[sizeof m_exchangeLetters];
    std::memcpy(letters, m_exchangeLetters, sizeof letters);
    std::memset(m_exchangeLetters, 0, sizeof m_exchangeLetters);
    EndExchange();
    for (const char* tile = letters; *tile; ++tile)
        AddTile(*tile);
    RedrawAll();
}

// Changes the slot's contents without drawing it; Update calls DrawSlot afterwards. The slot must
// be a valid index, as it is not checked here.
void CRack::ClickSlot(int32_t slot)
{
    if (!m_enabled)
        return;
    if (m_exchangeMode)
    {
        if (!m_letters[slot])
            return;
        const size_t used = std::strlen(m_exchangeLetters);
        // The last byte stays zero as the terminator. The list uses the game's '?' for a blank,
        // since it is sent to the game handler.
        if (used + 1 < sizeof m_exchangeLetters)
            m_exchangeLetters[used] = m_letters[slot] == '{' ? '?' : m_letters[slot];
        if (IGameInterface* ui = Interface())
            ui->ShowExchangeButton(true);
        if (m_surface)
            m_surface->PlaySound("ExchangeThisTile");
        m_exchangeSlots[slot] = m_letters[slot];
        m_letters[slot] = 0;
        return;
    }
    CLexavantCursor* cursor = m_surface ? m_surface->m_cursor : nullptr;
    if (!cursor)
        return;
    // Hand and slot trade contents, which covers picking up, putting down and swapping. A swap
    // plays the sound of placing, as the held tile is tested first.
    const char held = cursor->GetHeldTile();
    const char tile = m_letters[slot];
    cursor->SetHeldTile(tile);
    m_letters[slot] = held;
    if (held)
        m_surface->PlaySound("PlaceTileOnRack");
    else if (tile)
        m_surface->PlaySound("PickupTileFromRack");
}

// Without a game handler the rack always reacts. On the turn of a player who is neither human nor
// remote, it does so only while the option to show tiles is off or a school game is in progress.
// Only the idle state asks, so a drag or animation already under way carries on.
bool CRack::MayReact() const
{
    COrvexGameEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    if (!game)
        return true;
    const int32_t type = game->GetPlayerType(game->GetCurrentPlayer(), false);
    CAbstractOrvexEventHandler* school = m_surface->SchoolHandler();
    return type == int32_t(PT_HUMAN) || type == int32_t(PT_REMOTE) ||
           !game->GetOption(OPTION_SHOW_ORVEXS_TILES) || (school && school->IsGameInProgress());
}

void CRack::Update()
{
    if (!m_surface)
        return;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    switch (m_state)
    {
    case RACK_IDLE:
    {
        if (!MayReact())
            return;
        const int32_t slot = SlotAt(input.x, input.y);
        // The left button is tested first, so it wins when both are down.
        if (input.leftDown && slot >= 0)
        {
            ClickSlot(slot);
            DrawSlot(slot);
            return;
        }
        if (!input.rightDown)
            return;
        if (slot < 0)
        {
            CLexavantCursor* cursor = m_surface->m_cursor;
            if (!cursor || !cursor->GetHeldTile())
                return;
            // A right click away from the slots puts the held tile into the first free slot from 1
            // upwards. Slot 0 is not tried, and with no other slot free the tile stays in the
            // hand.
            for (int32_t i = 1; i < kRackSlots; ++i)
                if (!m_letters[i])
                {
                    ClickSlot(i);
                    DrawSlot(i);
                    return;
                }
            return;
        }
        if (m_letters[slot] && m_enabled)
            StartDrag(slot, input.x);
        return;
    }
    case RACK_DRAGGING:
        Drag(input.x, input.rightUp);
        return;
    case RACK_ANIMATING:
        Animate();
        return;
    }
}

// Lists the tiles from left to right with their pixel positions, leaving out the gaps. m_letters
// is not changed until EndShuffle.
void CRack::StartDrag(int32_t grabbedSlot, int32_t mouseX)
{
    m_dragCount = 0;
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        if (m_letters[slot])
        {
            if (slot == grabbedSlot)
                m_dragGrabbed = m_dragCount;
            m_dragLetters[m_dragCount] = m_letters[slot];
            m_dragX[m_dragCount] = RACK_PITCH * slot;
            ++m_dragCount;
        }
    for (int32_t k = 0; k < m_dragCount; ++k)
    {
        // A tile's range leaves room for those on either side. With seven tiles in nine slots, the
        // first can move from slot 0 to 2 and the last from 6 to 8.
        m_dragMin[k] = RACK_PITCH * k;
        m_dragMax[k] = RACK_PITCH * (kRackSlots - m_dragCount + k);
    }
    m_dragPreviousX = mouseX;
    m_state = RACK_DRAGGING;
}

// The grabbed tile follows the mouse within its bounds and pushes its neighbours along so
// that no two tiles come closer than a slot.
void CRack::Drag(int32_t mouseX, bool released)
{
    int32_t dx = mouseX - m_dragPreviousX;
    const int32_t g = m_dragGrabbed;
    if (dx > 0)
    {
        dx = std::min(dx, m_dragMax[g] - m_dragX[g]);
        m_dragX[g] += dx;
        // A neighbour moves only if it would be closer than RACK_PITCH, and the push then passes
        // down the row. As the grabbed tile stays within its own range, the pushed ones stay
        // within theirs.
        for (int32_t k = g + 1; k < m_dragCount; ++k)
            m_dragX[k] = std::max(m_dragX[k], m_dragX[k - 1] + RACK_PITCH);
    }
    else if (dx < 0)
    {
        dx = std::max(dx, m_dragMin[g] - m_dragX[g]);
        m_dragX[g] += dx;
        for (int32_t k = g - 1; k >= 0; --k)
            m_dragX[k] = std::min(m_dragX[k], m_dragX[k + 1] - RACK_PITCH);
    }
    // Advances by the distance the tile really moved, not to the mouse. If the tile stops after 10
    // pixels and the mouse goes on to 30, the tile starts back only once the mouse has returned
    // past 10.
    m_dragPreviousX += dx;
    // Must come before EndShuffle, whose redraw erases only the slot columns and would leave
    // pieces of tiles in the gaps.
    EraseLayer();
    if (released)
    {
        EndShuffle();
        return;
    }
    if (m_surface->m_tileSet && m_surface->m_pipeline && m_layer >= 0)
        for (int32_t k = 0; k < m_dragCount; ++k)
            m_surface->m_tileSet->DrawRackTile(m_dragLetters[k], uint32_t(m_layer), m_dragX[k], 0,
                                               false);
}

// Ends a drag by snapping each tile to a slot; outside a drag it does nothing. Despite the name,
// it does not end a shuffle's animation, which is the work of FinishAnimation.
void CRack::EndShuffle()
{
    if (m_state != RACK_DRAGGING)
        return;
    m_state = RACK_IDLE;
    std::memset(m_letters, 0, sizeof m_letters);
    for (int32_t k = 0; k < m_dragCount; ++k)
    {
        // Uses the centre of the tile and the same arithmetic as SlotAt. Drag keeps the tiles at
        // least RACK_PITCH apart, which gives neighbours different slots; closer tiles could
        // overwrite each other.
        const int32_t slot =
            std::clamp((m_dragX[k] + RACK_TILE_WIDTH / 2 + RACK_X - 36) / RACK_PITCH - 4, 0, 8);
        m_letters[slot] = m_dragLetters[k];
    }
    RedrawAll();
}

int32_t CRack::RandomSlot()
{
    return int32_t(m_random() % kRackSlots);
}

// The caller must have filled m_newLetters and m_targets, which Animate and FinishAnimation rely
// on.
void CRack::StartAnimation()
{
    m_state = RACK_ANIMATING;
    m_elapsed = 0;
    m_startTime = m_surface ? m_surface->Now() : 0;
    if (m_surface)
        m_surface->PlaySound("ShuffleTiles");
}

void CRack::Shuffle()
{
    if (m_state != RACK_IDLE || !m_enabled)
        return;
    const int32_t n = CountTiles();
    if (n <= 1)
        return;
    int32_t order[kRackSlots] = {};
    // Gaps are closed as well: up to seven tiles are packed from slot 1, eight or more from slot
    // 0. order holds the destination of the tile in each slot, or -1 for an empty one.
    int32_t next = n <= 7 ? 1 : 0;
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        order[slot] = m_letters[slot] ? next++ : -1;
    int32_t original[kRackSlots];
    std::memcpy(original, order, sizeof order);
    static constexpr int32_t kSwaps[10] = {0, 0, 1, 3, 13, 17, 23, 25, 25, 25};
    // Two tiles get exactly one swap, since a second would undo it. Seven get 25 to 28.
    const int32_t r = n == 2 ? 0 : int32_t(m_random() % 4);
    int32_t swaps = kSwaps[n] + r;
    // Swapping goes on past the planned number while the order is still the starting one. It
    // compares destinations, not letters, so exchanging two equal tiles counts as a change.
    while (swaps > 0 || std::memcmp(order, original, sizeof order) == 0)
    {
        int32_t a = RandomSlot(), b = RandomSlot();
        // These loops end because at least two slots hold tiles.
        while (!m_letters[a])
            a = RandomSlot();
        while (!m_letters[b] || b == a)
            b = RandomSlot();
        std::swap(order[a], order[b]);
        --swaps;
    }
    std::memset(m_newLetters, 0, sizeof m_newLetters);
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
    {
        m_targets[slot] = -1;
        if (!m_letters[slot])
            continue;
        m_newLetters[order[slot]] = m_letters[slot];
        // The distance to travel in pixels, negative to the left: a tile going from slot 2 to slot
        // 5 gets 3 * RACK_PITCH.
        m_targets[slot] = (order[slot] - slot) * RACK_PITCH;
    }
    StartAnimation();
}

void CRack::Sort()
{
    if (m_state != RACK_IDLE || !m_enabled || CountTiles() < 2)
        return;
    std::memcpy(m_newLetters, m_letters, sizeof m_letters);
    int32_t source[kRackSlots];
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        source[slot] = slot;
    // A bubble sort that carries source along, so that each tile's starting slot is still known
    // for the animation.
    for (int32_t a = 0; a < kRackSlots - 1; ++a)
        for (int32_t j = kRackSlots - 1; j > a; --j)
            if (RackSortsBefore(m_sortMode, m_newLetters[j], m_newLetters[j - 1]))
            {
                std::swap(m_newLetters[j], m_newLetters[j - 1]);
                std::swap(source[j], source[j - 1]);
            }
    // The empty slots are now at the left, so the tiles are shifted until slot 1 is filled. Three
    // tiles in nine slots go from 6, 7, 8 to 1, 2, 3. Slot 0 stays empty unless the rack is full.
    while (!m_newLetters[1] && CountTiles() < kRackSlots)
    {
        bool moved = false;
        for (int32_t p = 1; p < kRackSlots - 1; ++p)
        {
            moved = moved || m_newLetters[p + 1];
            m_newLetters[p] = m_newLetters[p + 1];
            source[p] = source[p + 1];
        }
        m_newLetters[kRackSlots - 1] = 0;
        if (!moved)
            break;
    }
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        m_targets[slot] = -1;
    // Positions that ended up empty are skipped, as the shifting leaves old values in source
    // there.
    for (int32_t p = 0; p < kRackSlots; ++p)
        if (m_newLetters[p])
            m_targets[source[p]] = (p - source[p]) * RACK_PITCH;
    StartAnimation();
}

// The square of the elapsed share makes a tile start slowly and speed up: halfway through the time
// it has covered a quarter of its distance. The minimum of 1 avoids a division by zero.
int32_t CRack::AnimatedX(int32_t slot, int32_t elapsed) const
{
    const int32_t duration = std::max(g_GenericData.m_rackAnimationMs, 1);
    const double t = double(elapsed) / duration;
    return RACK_PITCH * slot + int32_t(m_targets[slot] * t * t);
}

void CRack::Animate()
{
    EraseLayer();
    m_elapsed = int32_t(m_surface->Now() - m_startTime);
    // Checked before drawing, so a tile is never drawn beyond its target. A duration of 0 ends the
    // animation at its first step.
    if (m_elapsed >= g_GenericData.m_rackAnimationMs)
    {
        FinishAnimation();
        return;
    }
    if (!m_surface->m_tileSet || !m_surface->m_pipeline || m_layer < 0)
        return;
    // Tiles are still listed by their old slots here, and AnimatedX adds the distance covered so
    // far.
    for (int32_t slot = 0; slot < kRackSlots; ++slot)
        if (m_letters[slot])
            m_surface->m_tileSet->DrawRackTile(m_letters[slot], uint32_t(m_layer),
                                               AnimatedX(slot, m_elapsed), 0, false);
}
