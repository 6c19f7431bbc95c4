/*
 * Lets the player choose a computer opponent's strength and adds that opponent to the game. Enter
 * resets the screen; clicks on a level or on the up and down items go through Choose, which lights
 * one button and reveals OK. SeatComputer later turns the chosen button into a rating, so
 * m_chosenButton and m_customIndex carry the whole choice between calls of Process.
 */
#include "screens/AddOrvexState.h"

#include "core/CoreStateMachine.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kMenu = 2;

enum EAddOrvexItem : int16_t
{
    ITEM_UP = 1,
    ITEM_DOWN = 2,
    ITEM_PRESET_1 = 3,
    ITEM_PRESET_2 = 4,
    ITEM_PRESET_3 = 5,
    ITEM_CANCEL = 6,
    ITEM_OK = 7,
    ITEM_PRESET_4 = 8,
    ITEM_PRESET_5 = 9,
    ITEM_CUSTOM = 10,
    ITEM_CUSTOM_TEXT = 11,
    ITEM_FIRST_PRESET_TEXT = 14,
};

// The item numbers have a gap, so the position here serves as the level: items 3, 4, 5, 8, 9 and
// 10 become 0 to 5. The first five also index m_strengthPresets.
constexpr int16_t kLevelItems[] = {ITEM_PRESET_1, ITEM_PRESET_2, ITEM_PRESET_3,
                                   ITEM_PRESET_4, ITEM_PRESET_5, ITEM_CUSTOM};
// The pictures the level buttons show while chosen, in the order of kLevelItems.
constexpr int16_t kFirstChosenFrame = 23;
constexpr int32_t kLastCustomIndex = 24;
constexpr int32_t kFirstCustomIndex = 10;
constexpr int32_t kPresetComputerId = -2;
constexpr int32_t kCustomComputerId = -3;

int32_t LevelIndex(int32_t item)
{
    for (int32_t index = 0; index < 6; ++index)
        if (kLevelItems[index] == item)
            return index;
    return -1;
}
} // namespace

int32_t CustomRating(int32_t index)
{
    // Index 0 gives 42 * 50 = 2100, the starting index 10 gives 1600 and 24 gives 900.
    return (42 - index) * 50;
}

CInterfaceAddOrvexState::CInterfaceAddOrvexState()
    : CMenuScreenState(INTERFACE_ADD_ORVEX, "AddOrvex.mnu")
{
}

void CInterfaceAddOrvexState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    ShowPresetRatings();
    // Set before ClearLevelSelection, which draws the rating for this index.
    m_customIndex = kFirstCustomIndex;
    ClearLevelSelection();
    ProcessMenus();
    ForgetItem();
}

// Each preset's rating stands beside its button, so the lit button says what the computer gets.
void CInterfaceAddOrvexState::ShowPresetRatings()
{
    for (int16_t preset = 0; preset < 5; ++preset)
        ShowItemNumber(kMenu, int16_t(ITEM_FIRST_PRESET_TEXT + preset),
                       g_GenericData.m_strengthPresets[preset]);
}

void CInterfaceAddOrvexState::ShowCustomRating()
{
    ShowItemNumber(kMenu, ITEM_CUSTOM_TEXT, CustomRating(m_customIndex));
}

void CInterfaceAddOrvexState::ClearLevelSelection()
{
    // The custom index is kept, so a rating already set survives a change of button. -1 matches no
    // item, and OK stays hidden until a choice is made.
    m_chosenButton = -1;
    for (int16_t item : kLevelItems)
        ShowItemBaseFrame(kMenu, item);
    ShowCustomRating();
    ShowItem(kMenu, ITEM_OK, false);
}

void CInterfaceAddOrvexState::Choose(int16_t item)
{
    // Clearing first puts the earlier button back to its base frame, so at most one is lit.
    ClearLevelSelection();
    m_chosenButton = item;
    ShowItem(kMenu, ITEM_OK, true);
    // Item 8 has level 3, so it shows frame 26.
    ShowItemFrame(kMenu, item, int16_t(kFirstChosenFrame + LevelIndex(item)));
}

void CInterfaceAddOrvexState::SeatComputer()
{
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* game = application ? application->GetGameHandler() : nullptr;
    const int32_t level = LevelIndex(m_chosenButton);
    // Without a game or a choice nothing is added; Process closes the screen all the same.
    if (!game || level < 0)
        return;
    const bool custom = m_chosenButton == ITEM_CUSTOM;
    const int32_t strength =
        custom ? CustomRating(m_customIndex) : g_GenericData.m_strengthPresets[level];
    game->AddPlayerToList("Orvex", int32_t(PT_AI), strength,
                          custom ? kCustomComputerId : kPresetComputerId, UINT32_MAX, -1, -1, -1,
                          strength);
}

void CInterfaceAddOrvexState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    if (LeftButtonReleased() && m_menuId == kMenu)
    {
        switch (m_itemId)
        {
        case ITEM_PRESET_1:
        case ITEM_PRESET_2:
        case ITEM_PRESET_3:
        case ITEM_PRESET_4:
        case ITEM_PRESET_5:
        case ITEM_CUSTOM:
            PlayScreenSound("GameBarButton");
            Choose(m_itemId);
            break;
        case ITEM_UP:
        case ITEM_DOWN:
            PlayScreenSound("PopupButton");
            // Up lowers the index and so raises the rating: from 10 to 9 is 1600 to 1650. At
            // either end the index stays, but the custom level is still chosen.
            if (m_itemId == ITEM_UP && m_customIndex > 0)
                --m_customIndex;
            if (m_itemId == ITEM_DOWN && m_customIndex < kLastCustomIndex)
                ++m_customIndex;
            Choose(ITEM_CUSTOM);
            break;
        case ITEM_CANCEL:
            PlayScreenSound("GameBarButton");
            machine->RequestTransition(-1, CORE_TRANSITION_POP);
            break;
        case ITEM_OK:
            PlayScreenSound("GameBarButton");
            SeatComputer();
            machine->RequestTransition(-1, CORE_TRANSITION_POP);
            break;
        case ITEM_CUSTOM_TEXT:
            break;
        default:
            // Items 12 and above, the preset rating texts at 14 to 18 among them, undo the choice;
            // numbers below 1 leave it alone.
            if (m_itemId > ITEM_CUSTOM_TEXT)
                ClearLevelSelection();
            break;
        }
        ForgetItem();
    }
    if (RightButtonReleased())
        ForgetItem();
}

void CInterfaceAddOrvexState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
