/*
 * Gives the network setup screens their shared parts: access to the network engine and library,
 * the step from a finished join to the lobby, text conversion, text boxes and the modem list. The
 * engine and the library each come from a pointer set beforehand or, without one, from a default.
 * In the modem list the library's connection index travels in the row key: FillModemRows writes
 * it, ModemRowOfLine reads it back and CopyModemData uses it to fetch the data.
 */
#include "screens/NetworkSetupState.h"

#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysTextEdit.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstring>

namespace
{
constexpr int16_t kTitleMenu = 1;
constexpr int16_t kTitlePicture = 1;
constexpr int16_t kTitleWords = 2;

struct STitle
{
    int16_t picture;
    const char* words;
};

// The title's picture frame is also the key by which ShowTitle finds the words.
constexpr STitle kTitles[] = {
    {0, "Network game"},           {29, "Host a game over IPX"}, {39, "Host a game over TCP/IP"},
    {50, "Wait for a modem call"}, {77, "Join a game over IPX"}, {106, "Join a game over TCP/IP"},
    {140, "Dial a modem"},
};

constexpr size_t kShownModemName = 63;
constexpr int16_t kShownRowAttribute = 8;
constexpr int16_t kRowColourValue = 25;

// Neither pointer is owned: the setters only store it, and setting null brings the default back.
ICoreNetPort* g_screenCoreNet = nullptr;
CNetworkEngine* g_screenNetworkEngine = nullptr;
} // namespace

// The menu file is loaded only when another one is in place, so moving between screens that share
// a file keeps the menus as they are.
void CNetworkSetupState::ShowSetupMenuFile()
{
    if (std::strcmp(LoadedMenuFileName(), m_menuFile) != 0)
        ShowScreenMenu();
    ForgetItem();
}

// A frame that is not in kTitles changes the picture but leaves the words as they were.
void CNetworkSetupState::ShowTitle(int16_t picture)
{
    ShowItemFrame(kTitleMenu, kTitlePicture, picture);
    for (const STitle& title : kTitles)
        if (title.picture == picture)
            SetMenuItemText(kTitleMenu, kTitleWords, title.words);
}

// Can return null when neither a set engine nor an application exists, so callers must test the
// result.
CNetworkEngine* ScreenNetworkEngine()
{
    if (g_screenNetworkEngine)
        return g_screenNetworkEngine;
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetNetworkEngine() : nullptr;
}

void SetScreenNetworkEngine(CNetworkEngine* engine)
{
    g_screenNetworkEngine = engine;
}

// Unlike the engine this is a reference, so callers need no null test.
ICoreNetPort& ScreenCoreNet()
{
    return g_screenCoreNet ? *g_screenCoreNet : DefaultCoreNetPort();
}

void SetScreenCoreNet(ICoreNetPort* port)
{
    g_screenCoreNet = port;
}

// One text shared by all callers for the life of the program; a change made through the reference
// is seen by the others.
std::string& LocalAddressText()
{
    static std::string text;
    return text;
}

void PushLobby(CCoreStateMachine* machine, bool hosted)
{
    machine->RequestTransition(INTERFACE_NETWORK_LOBBY, CORE_TRANSITION_PUSH);
    // 1 marks a host and 0 a joiner. The lobby's Enter does not read its record and asks the
    // network engine instead.
    machine->SetTransitionUserData(hosted ? 1 : 0);
}

// Meant to be called again and again while a join is under way. A failed state is left as it is,
// and the test for a visible popup keeps repeated calls from showing the error over itself.
void FollowJoin(CCoreStateMachine* machine)
{
    CNetworkEngine* network = ScreenNetworkEngine();
    if (!network)
        return;
    if (network->GetConnectState() == kConnectConnected)
    {
        // The state goes back to idle before the lobby is pushed; otherwise the next call would
        // push a second one.
        network->SetConnectState(kConnectIdle);
        network->SetGameStarted(false);
        PushLobby(machine, false);
    }
    else if (network->GetConnectState() == kConnectFailed && !IsItemShown(kPopupMenu, 0))
        ShowSetupPopup(5, "Error joining session.");
}

void ShowSetupPopup(int16_t button, const char* text)
{
    ShowPopup(button, 0, text, 1, 0, kPopupKeepPlace, kPopupKeepPlace);
}

std::string NarrowText(const char16_t* text, size_t units, size_t limit)
{
    std::string narrow;
    for (size_t index = 0; index < units && text[index] != 0 && narrow.size() < limit; ++index)
    {
        const char16_t unit = text[index];
        // Control characters and units from 0x100 up become '?': 0x41 gives 'A', while 0x0A and
        // 0x0416 both give '?'. One unit gives one character, so limit counts both.
        narrow += unit >= 0x20 && unit < 0x100 ? char(unit) : '?';
    }
    return narrow;
}

// The whole field is zeroed first, so no old text remains behind a shorter one. At most units - 1
// characters are copied: "Lobby" into 4 units gives "Lob" and a zero.
void PutWideText(char16_t* field, size_t units, const char* text)
{
    for (size_t unit = 0; unit < units; ++unit)
        field[unit] = 0;
    // The cast to unsigned char matters where char is signed: 0xE9 would otherwise be widened to
    // 0xFFE9.
    for (size_t unit = 0; text[unit] != 0 && unit + 1 < units; ++unit)
        field[unit] = char16_t(static_cast<unsigned char>(text[unit]));
}

bool TextEditHasFocus(uint16_t menuId, uint16_t itemId)
{
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    return field.m_menuId == int16_t(menuId) && field.m_itemId == int16_t(itemId);
}

void FocusTextBox(uint16_t menuId, uint16_t itemId, int16_t length)
{
    // A field being edited is left alone, so calls made while the player types, as from
    // AddChatLine, do not restart the edit.
    if (!TextEditHasFocus(menuId, itemId))
        BeginTextEdit(menuId, itemId, -1, length, -999, nullptr, IsPrintableChar);
}

uint32_t ListRowColour(int16_t menu)
{
    uint32_t colour = 0;
    GetMenuItemValue(menu, 1, kRowColourValue, &colour);
    return colour;
}

// Returns the connection index of the first modem, not its row number, and -1 when there is none.
// If only connections 2 and 3 are modems, two rows are added with keys 2 and 3, and the result is
// 2.
int16_t FillModemRows(int16_t menu, int16_t lineCount)
{
    const uint32_t colour = ListRowColour(menu);
    ClearListRows(menu, -1);
    ICoreNetPort& coreNet = ScreenCoreNet();
    int16_t first = -1;
    for (uint8_t index = 0; index < coreNet.GetConnectionCount(); ++index)
    {
        const CoreNetConnectionEntry* entry = coreNet.GetConnection(index);
        if (!entry || entry->type != CORENET_CONNECTION_MODEM)
            continue;
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = menu;
        row.m_rowKey8 = int16_t(index);
        row.m_rowColor = colour;
        // A modem whose data is absent or too short still gets a row, just without a name.
        if (entry->data && entry->dataSize >= sizeof(CoreNetModemData))
        {
            const auto* data = static_cast<const CoreNetModemData*>(entry->data);
            const std::string name = NarrowText(data->modem, 256, kShownModemName);
            std::strncpy(row.m_rowText, name.c_str(), sizeof row.m_rowText - 1);
        }
        AddListRow(&row);
        if (first < 0)
            first = int16_t(index);
    }
    for (int16_t line = 1; line <= lineCount; ++line)
        SetMenuItemText(menu, line, "");
    FillListItems(menu, lineCount);
    return first;
}

// When the line shows no row the result is false, and name and index keep their old values.
bool ModemRowOfLine(int16_t menu, int16_t line, std::string* name, int16_t* index)
{
    int16_t shown = 0;
    GetMenuAttribute(menu, line, kShownRowAttribute, &shown);
    const MenuListRow* row = shown > 0 ? FindListRow(menu, shown) : nullptr;
    if (!row)
        return false;
    *name = row->m_rowText;
    *index = row->m_rowKey8;
    return true;
}

bool CopyModemData(int16_t index, CoreNetModemData* data)
{
    const CoreNetConnectionEntry* entry =
        index >= 0 ? ScreenCoreNet().GetConnection(uint8_t(index)) : nullptr;
    // The index is checked again because it may come from an earlier filling of the list or be the
    // -1 that FillModemRows returns. The size test keeps the copy below from reading past the
    // entry's data.
    if (!entry || entry->type != CORENET_CONNECTION_MODEM || !entry->data ||
        entry->dataSize < sizeof(CoreNetModemData))
        return false;
    std::memcpy(data, entry->data, sizeof *data);
    return true;
}
