/*
 * Drives one menu screen at a time. Enter loads the screen's menu file, builds the draw stack and
 * fills the lists. Process then runs the menus each frame and hands an activation to Activate,
 * which tries the bar first, then the screen's own handling, and last prints the item's value. The
 * state id ties these together: it picks the file, the rows and the bar button.
 */
#include "tools/menudemo/MenuDemoStates.h"

#include "tools/menudemo/MenuDemoText.h"

#include "core/CoreApplication.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysProcessMenus.h"

#include <cstdio>
#include <initializer_list>

namespace
{

constexpr int16_t kScreenBar = 9;
constexpr int16_t kQuit = 5;
// The menus' dark brown text, in the menu files' colour order.
constexpr uint32_t kRowColour = 0x000C1A2B;

// Indexed by state id. Slot 4 is empty because bar item 5, which would map to it, is Quit;
// CreateState refuses that id, so Enter is not given the null name.
const char* const kFiles[] = {"DemoButtons.mnu", "DemoChecks.mnu", "DemoLists.mnu",
                              "DemoWindows.mnu", nullptr,          "DemoText.mnu"};

int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    // The result is 0 if the call leaves value unwritten.
    int16_t value = 0;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

void AddRow(int16_t owner, const char* text, std::initializer_list<const char*> cells = {})
{
    MenuListRow row;
    InitListRow(&row);
    row.m_owner = owner;
    // The low byte is red, so 0x000C1A2B means red 43, green 26, blue 12.
    row.m_rowColor = kRowColour;
    row.m_rowAlign = 1;
    std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", text);
    int32_t column = 0;
    // Cells fill from column 0 and the column is not checked, so a caller must not pass more cells
    // than a row holds. Text that is too long is cut to fit.
    for (const char* cell : cells)
        std::snprintf(row.m_cellText[column++], GUISYS_CELL_TEXT_SIZE, "%s", cell);
    AddListRow(&row);
}

void FillRows(int32_t screen)
{
    if (screen == MENU_DEMO_BUTTONS)
    {
        for (const char* text : {"Monday evening", "Club final", "Practice", "Against Ann",
                                 "Three players", "Training", "Long game", "Quick game"})
            AddRow(3, text);
        FillListItems(3, 6);
    }
    if (screen != MENU_DEMO_LISTS)
        return;
    for (const char* word : {"QUARTZ", "JINX", "OXYGEN", "ZEPHYR", "WALTZ", "FJORD", "BANJO",
                             "KAYAK", "VEXING", "QUIZ", "LYNX", "MYTH"})
        AddRow(2, word);
    FillListItems(2, 6);
    AddRow(3, "Ann", {"Ann", "412", "12"});
    AddRow(3, "Bob", {"Bob", "388", "9"});
    AddRow(3, "Cy", {"Cy", "351", "15"});
    AddRow(3, "Dee", {"Dee", "340", "4"});
    AddRow(3, "Eve", {"Eve", "302", "7"});
    AddRow(3, "Finn", {"Finn", "287", "11"});
    AddRow(3, "Gus", {"Gus", "250", "3"});
    FillListItems(3, 5);
    for (const char* level : {"Beginner", "Club player", "Expert", "Master"})
        AddRow(6, level);
    FillListItems(6, 4);
    // PrintValue reads this attribute back for its "choice" line, which shows 2 until something
    // changes it.
    SetMenuAttribute(5, 1, 40, 2);
}

// What a screen reads of the item it was told about.
void PrintValue(int16_t menuId, int16_t itemId)
{
    const int16_t type = Attribute(menuId, itemId, 38);
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    // The type picks which attribute is worth printing. A type not listed here leaves just the
    // "activate" line.
    switch (type)
    {
    case 90:
        // The toggle happens here, before the read, so the line shows the new value.
        ToggleItemValue(menuId, itemId);
        std::printf("check %d %d %d\n", menuId, itemId, IsItemValueSet(menuId, itemId) ? 1 : 0);
        break;
    case 91:
    case 92:
        std::printf("state %d %d %d\n", menuId, itemId, Attribute(menuId, itemId, 8));
        break;
    case 110:
    case 120:
        std::printf("option %d %d %d\n", menuId, itemId, Attribute(menuId, itemId, 8));
        break;
    case 230:
    case 232:
        std::printf("value %d %d %d\n", menuId, itemId, Attribute(menuId, itemId, 8));
        break;
    case 40:
    case 41:
        GetListRowText(menuId, Attribute(menuId, itemId, 8), text, sizeof text);
        std::printf("row %d %d %s\n", menuId, Attribute(menuId, itemId, 8), text);
        break;
    case 205:
        // Reads item 1 of menu 5 whichever menu was activated, since the chosen row is kept there.
        GetListRowText(5, Attribute(5, 1, 8), text, sizeof text);
        std::printf("choice 5 %d %s\n", Attribute(5, 1, 40), text);
        break;
    case 400:
    case 405:
        // Reads item 1 of the menu, not the item that was activated.
        std::printf("first %d %d\n", menuId, Attribute(menuId, 1, 8));
        break;
    default:
        break;
    }
}

void ShowMenu(int16_t menuId, int16_t visible)
{
    SetMenuAttribute(menuId, 0, 0, visible);
}

} // namespace

void CMenuDemoScreenState::Enter(CCoreStateTransition*)
{
    const int32_t screen = GetStateId();
    if (!LoadMenuFile(kFiles[screen]))
    {
        std::fprintf(stderr, "menudemo: cannot read %s\n", kFiles[screen]);
        // The steps below work on the loaded menus, so a failed load asks to quit and skips them.
        m_application->SetQuit(1);
        return;
    }
    BuildDrawStack();
    FillRows(screen);
    if (screen == MENU_DEMO_TEXT)
        EnterTextScreen();
    m_menuId = m_itemId = 0;
    std::printf("screen %s\n", kFiles[screen]);
}

void CMenuDemoScreenState::Process(CCoreStateMachine* machine)
{
    ProcessMenus(&m_menuId, &m_itemId);
    // Comes before the early return, so the wheel and gem also move in frames without an
    // activation.
    if (GetStateId() == MENU_DEMO_TEXT)
        ProcessTextScreen();
    if (!MenuItemActivated())
        return;
    const int16_t menuId = m_menuId;
    const int16_t itemId = m_itemId;
    // Cleared before acting, so these ids are not carried into the next ProcessMenus call.
    m_menuId = m_itemId = 0;
    std::printf("activate %d %d\n", menuId, itemId);
    Activate(machine, menuId, itemId);
    // Output to a pipe or file is buffered; flushing lets a reader follow the activations as they
    // happen.
    std::fflush(stdout);
}

void CMenuDemoScreenState::Activate(CCoreStateMachine* machine, int16_t menuId, int16_t itemId)
{
    if (menuId == kScreenBar)
    {
        // Quit is tested first because it has no state. The others map to item minus one: item 3
        // asks for state 2, item 6 for state 5. The current screen's own button does nothing.
        if (itemId == kQuit)
            m_application->SetQuit(1);
        else if (itemId - 1 != GetStateId())
            machine->RequestTransition(itemId - 1, CORE_TRANSITION_CHANGE);
        return;
    }
    if (GetStateId() == MENU_DEMO_WINDOWS)
    {
        // The numbers cross: item 1 opens menu 4 and item 2 opens menu 3. Item 1 of either opened
        // menu hides it again.
        if (menuId == 2 && itemId == 1)
            ShowMenu(4, 1);
        else if (menuId == 2 && itemId == 2)
            ShowMenu(3, 1);
        else if ((menuId == 3 || menuId == 4) && itemId == 1)
            ShowMenu(menuId, 0);
        return;
    }
    if (GetStateId() == MENU_DEMO_TEXT && ActivateOnTextScreen(menuId, itemId))
        return;
    PrintValue(menuId, itemId);
}

void CMenuDemoScreenState::Exit(CCoreStateMachine*)
{
    // Leaving the text screen reads its items' texts, so this must come before the menus are
    // unloaded.
    if (GetStateId() == MENU_DEMO_TEXT)
        ExitTextScreen();
    UnloadMenus();
}

CCoreState* CMenuDemoStateMachine::CreateState(int32_t id)
{
    if ((id < MENU_DEMO_BUTTONS || id > MENU_DEMO_WINDOWS) && id != MENU_DEMO_TEXT)
        return nullptr;
    return new CMenuDemoScreenState(id, m_application);
}
