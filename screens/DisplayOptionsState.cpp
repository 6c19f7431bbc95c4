/*
 * Lets the player change the display options on a copy and applies them only on OK. Enter fills
 * the copy from the play surface's objects and the stored opponent option, and ticks the matching
 * menu items. Process then changes the copy and the ticks together, click by click, until OK or
 * Cancel requests the way out. Exit applies the copy if OK set m_saveOnExit, and closes the menu.
 * The board's type number carries two options at once, so it is split on the way in and joined
 * again on the way out.
 */
#include "screens/DisplayOptionsState.h"

#include "core/CoreAppInitRecord.h"
#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/Background.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "game/Rack.h"
#include "game/TileSet.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

#include <string>

namespace
{
// These numbers and those in kRadioItems have to match the items of "DisplayOptions.mnu".
constexpr int16_t kAnimationsItem = 1;
constexpr int16_t kCharacterItem = 2;
constexpr int16_t kCancelItem = 16;
constexpr int16_t kOkItem = 17;

enum EDisplayField
{
    FIELD_TILE_SET,
    FIELD_BOARD_STYLE,
    FIELD_UPRIGHT,
    FIELD_BACKGROUND,
};

// A radio item: the field it sets, the value it stands for and the first and last item of its
// group.
struct SRadioItem
{
    // Each group takes an unbroken run of item numbers, since ChooseRadio walks from first to
    // last.
    int16_t item;
    EDisplayField field;
    int32_t value;
    int16_t first, last;
};

// Order matters: a field's first entry supplies the value that TickRadioOf falls back on. Item 10
// therefore stands last, which makes background 0 the fallback although item 10 opens the group.
constexpr SRadioItem kRadioItems[] = {
    {3, FIELD_TILE_SET, 1, 3, 4},      {4, FIELD_TILE_SET, 0, 3, 4},
    {5, FIELD_BOARD_STYLE, 0, 5, 7},   {6, FIELD_BOARD_STYLE, 4, 5, 7},
    {7, FIELD_BOARD_STYLE, 2, 5, 7},   {8, FIELD_UPRIGHT, 0, 8, 9},
    {9, FIELD_UPRIGHT, 1, 8, 9},       {11, FIELD_BACKGROUND, 0, 10, 15},
    {12, FIELD_BACKGROUND, 1, 10, 15}, {13, FIELD_BACKGROUND, 2, 10, 15},
    {14, FIELD_BACKGROUND, 3, 10, 15}, {15, FIELD_BACKGROUND, 4, 10, 15},
    {10, FIELD_BACKGROUND, 5, 10, 15},
};

const SRadioItem* FindRadio(int16_t item)
{
    for (const SRadioItem& radio : kRadioItems)
        if (radio.item == item)
            return &radio;
    return nullptr;
}

// Ticks the radio item standing for the value. A value no item stands for (a damaged
// registry value) ticks none and becomes the group's first value, so that OK writes a valid
// one.
void TickRadioOf(EDisplayField field, int32_t* value)
{
    for (const SRadioItem& radio : kRadioItems)
        if (radio.field == field && radio.value == *value)
        {
            SetItemValueFlag(2, radio.item, true);
            return;
        }
    // A background of 9 matches no entry and becomes 0, the value of item 11.
    for (const SRadioItem& radio : kRadioItems)
        if (radio.field == field)
        {
            *value = radio.value;
            return;
        }
}

// Reading and writing the opponent option both take their key from here, so they reach the same
// place. Without an application the key is empty.
std::string ApplicationKey()
{
    CCoreApplication* application = ScreenCoreApplication();
    if (!application)
        return "";
    CCoreString path = application->GetSettings().m_registryKeyPath;
    return path.GetAnsi();
}

} // namespace

CInterfaceDisplayOptionsState::CInterfaceDisplayOptionsState()
    : CMenuScreenState(INTERFACE_DISPLAY_OPTIONS, "DisplayOptions.mnu")
{
}

void CInterfaceDisplayOptionsState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    // Cleared on each entry, so an OK from an earlier visit cannot apply the copy again.
    m_saveOnExit = false;
    CPlaySurface* surface = ScreenPlaySurface();
    // Comes before ShowCurrentValues, which reads the background's index into the copy.
    if (surface && surface->m_background)
        surface->m_background->RestoreSavedBackground();
    ShowCurrentValues();
    ProcessMenus();
}

void CInterfaceDisplayOptionsState::ShowCurrentValues()
{
    // TickRadioOf only sets ticks, so old ones have to go first or a group could show two.
    for (int16_t item : {1, 2, 3, 4, 11, 10, 12, 13, 14, 15, 5, 7, 6, 8, 9})
        SetItemValueFlag(2, item, false);
    // The opponent is on by default, also when the options cannot be read.
    m_character = ReadOptionBool(ApplicationKey(), "OrvexCharacter", true);
    SetItemValueFlag(2, kCharacterItem, m_character);
    CPlaySurface* surface = ScreenPlaySurface();
    if (surface && surface->m_board)
    {
        m_animations = surface->m_board->GetBoardAnimations();
        const int32_t boardType = surface->m_board->GetBoardType();
        // The lowest bit is the upright flag and the rest is the style, which is why the styles in
        // kRadioItems are even. Type 5 gives upright 1 and style 4.
        m_upright = boardType & 1;
        m_boardStyle = boardType & ~1;
    }
    SetItemValueFlag(2, kAnimationsItem, m_animations);
    TickRadioOf(FIELD_BOARD_STYLE, &m_boardStyle);
    TickRadioOf(FIELD_UPRIGHT, &m_upright);
    if (surface && surface->m_background)
        m_background = surface->m_background->GetIndex();
    TickRadioOf(FIELD_BACKGROUND, &m_background);
    if (surface && surface->m_tileSet)
        m_tileSet = surface->m_tileSet->IsLight() ? 1 : 0;
    // The value is 0 or 1 here, so an item always matches and no fallback is needed.
    SetItemValueFlag(2, m_tileSet != 0 ? 3 : 4, true);
}

void CInterfaceDisplayOptionsState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    if (item < 1 || item > kOkItem)
        return;
    PlayScreenSound("PopupButton");
    if (item == kAnimationsItem || item == kCharacterItem)
    {
        // The copy is read back from the item after the toggle, so the two cannot drift apart.
        ToggleItemValue(2, item);
        (item == kAnimationsItem ? m_animations : m_character) = IsItemValueSet(2, item);
    }
    else if (item == kCancelItem || item == kOkItem)
    {
        m_saveOnExit = item == kOkItem;
        // Only asks for the change of state; the options are applied in Exit.
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    else
        ChooseRadio(item);
    ForgetItem();
}

// The clicked item ends ticked and alone in its group, also when it was the ticked one.
void CInterfaceDisplayOptionsState::ChooseRadio(int16_t item)
{
    const SRadioItem* radio = FindRadio(item);
    if (!radio)
        return;
    // Unticks the group's one ticked item, which may be the clicked one, so the toggle below
    // always ends in a tick. With 5 ticked, a click on 7 clears 5, ticks 7 and sets style 2; a
    // click on 5 clears it and ticks it again.
    for (int16_t member = radio->first; member <= radio->last; ++member)
        if (IsItemValueSet(2, member))
        {
            ToggleItemValue(2, member);
            break;
        }
    ToggleItemValue(2, item);
    switch (radio->field)
    {
    case FIELD_TILE_SET:
        m_tileSet = uint8_t(radio->value);
        break;
    case FIELD_BOARD_STYLE:
        m_boardStyle = radio->value;
        break;
    case FIELD_UPRIGHT:
        m_upright = radio->value;
        break;
    case FIELD_BACKGROUND:
        m_background = radio->value;
        break;
    }
}

void CInterfaceDisplayOptionsState::Exit(CCoreStateMachine* machine)
{
    if (m_saveOnExit)
        Apply();
    CloseStateMenu(machine);
}

// Everything is applied again, changed or not, so the pictures are always reloaded.
void CInterfaceDisplayOptionsState::Apply() const
{
    if (CPlaySurface* surface = ScreenPlaySurface())
    {
        if (surface->m_tileSet)
        {
            // Set before the board rebuilds its tile graphics and the rack is redrawn, so neither
            // runs with the old choice still in place.
            surface->m_tileSet->SetTileSet(m_tileSet != 0);
            surface->m_tileSet->SetUprightTileSet(m_upright != 0);
        }
        if (surface->m_board)
        {
            // Joins what ShowCurrentValues split: style 4 and upright 1 give type 5. The tile set
            // above gets the same upright flag, and the two have to agree.
            surface->m_board->SetBoardType(m_boardStyle + m_upright, true);
            surface->m_board->RebuildTileGraphics();
        }
        if (surface->m_background)
            surface->m_background->SetBackground(m_background);
        if (surface->m_rack)
            surface->m_rack->RedrawAll();
        if (surface->m_board)
            surface->m_board->SetBoardAnimations(m_animations);
    }
    // Stands outside the surface block, so the opponent option is written even when there is no
    // play surface.
    WriteOptionBool(ApplicationKey(), "OrvexCharacter", m_character);
}
