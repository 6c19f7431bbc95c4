#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "screens/BoardMenuFile.h"
#include "screens/GameInterface.h"
#include "screens/ScreenServices.h"

#include <cstring>

namespace
{
constexpr int16_t kShown = 0;
constexpr int16_t kChatLines = 3;
constexpr int16_t kDrawAll = 101;
constexpr int16_t kAlwaysDrawAll = 102;
constexpr size_t kMaxDrawn = 7;

void AddToRack(char tile)
{
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_rack)
        surface->m_rack->AddTile(tile);
}

// The player who draws: the person at the keyboard, whose turn it was (at a shared machine the
// seat to move is already the next one), or this machine's player in a network game.
int32_t LocalPlayerRecord()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    return game ? game->GetCurrentUser() : -1;
}

bool LocalPlayerDrawsAutomatically()
{
    CLexavant2_Application* application = ScreenApplication();
    CPlayerDatabase* database = application ? application->GetPlayerDatabase() : nullptr;
    const int32_t record = LocalPlayerRecord();
    return database && record >= 0 && database->GetFlagA(record);
}
} // namespace

void CGameInterface::PrepareNewGame(int32_t players)
{
    m_wordsPlayed[0] = 0;
    m_bag.Prepare(players, IsGameOrTrainingScreenCurrent());
    m_pickerPending = 0;
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_rack)
        surface->m_rack->SetHidden(false);
    // The last game's chat lines are not this game's.
    ClearListRows(kChatMenu, -1);
    FillListItems(kChatMenu, kChatLines);
    m_chatRows = 0;
}

void CGameInterface::SetBagCount(int32_t tiles, bool show)
{
    if (show)
        SetBagCount(tiles);
    else
        m_bag.SetCount(tiles, false);
}

void CGameInterface::SetBagCount(int32_t tiles)
{
    m_bag.SetCount(tiles, IsGameOrTrainingScreenCurrent());
}

void CGameInterface::RemoveBagTiles(int32_t tiles)
{
    m_bag.Remove(tiles, m_autoDraw != 0);
}

void CGameInterface::ShowBagTiles(int32_t tiles)
{
    m_bag.ShowBack(tiles);
}

void CGameInterface::BeginTileDraw(const char* tiles)
{
    CPlaySurface* surface = ScreenPlaySurface();
    CRack* rack = surface ? surface->m_rack : nullptr;
    if (surface && surface->m_cursor)
        surface->m_cursor->ReturnTileToRack();
    // A game whose board file has no picker (a network game's seats have no records here)
    // draws at once, or its tiles would wait for a bag that is not there.
    m_autoDraw = LocalPlayerDrawsAutomatically() || (m_bar.IsAutoChallenge() && !m_wordsAdded) ||
                 !IsRunningGamePickerNeeded();
    if (m_notifyTarget)
        m_notifyTarget->SetClockPaused(true);
    const size_t count = tiles ? strnlen(tiles, kMaxDrawn) : 0;
    // The handler lays the whole new rack before the draw; the drawn tiles come off it so that
    // they arrive as they are drawn.
    if (rack)
        for (size_t index = 0; index < count; ++index)
            rack->RemoveTile(tiles[index]);
    if (m_autoDraw)
    {
        for (size_t index = 0; index < count; ++index)
        {
            m_bag.TakeLowest();
            AddToRack(tiles[index]);
        }
        FinishTileDraw();
        return;
    }
    m_tilesRemaining = int32_t(count);
    if (m_tilesRemaining == 0 || m_bag.GetCount() == 0)
    {
        for (size_t index = 0; index < count; ++index)
            AddToRack(tiles[index]);
        m_tilesRemaining = 0;
        FinishTileDraw();
        return;
    }
    std::memcpy(m_tilesToDraw, tiles, count);
    m_tilesToDraw[count] = 0;
    m_pickerPending = 1;
    CloseAllPopups();
    // The words popup, when it follows the plays, shows the move just made over the bag.
    UpdateWordsPopup(true);
    m_bar.SetPopupOpen(true);
    if (surface && surface->m_board)
        surface->m_board->SetInputEnabled(false);
    if (surface && surface->m_cursor && surface->m_cursor->GetHeldTile())
    {
        AddToRack(surface->m_cursor->GetHeldTile());
        surface->m_cursor->SetHeldTile(0);
    }
    if (rack)
        rack->SetEnabled(false);
}

void CGameInterface::TakeTileFromEnd()
{
    --m_tilesRemaining;
    AddToRack(m_tilesToDraw[m_tilesRemaining]);
}

void CGameInterface::OnTilePickerEvent(int16_t item)
{
    CPlaySurface* surface = ScreenPlaySurface();
    if (item >= 1 && item <= kBagIcons)
    {
        if (m_tilesRemaining <= 0)
            return;
        PlayScreenSound("PopupButton");
        m_bag.TakeIcon(item);
        TakeTileFromEnd();
        if (surface && surface->m_board)
            surface->m_board->SkipInputOnce();
        if (m_tilesRemaining == 0)
            EndTileDraw();
        return;
    }
    if (item != kDrawAll && item != kAlwaysDrawAll)
        return;
    if (item == kAlwaysDrawAll)
    {
        CLexavant2_Application* application = ScreenApplication();
        CPlayerDatabase* database = application ? application->GetPlayerDatabase() : nullptr;
        if (database && LocalPlayerRecord() >= 0)
            database->SetFlagA(LocalPlayerRecord(), true);
        m_autoDraw = 1;
    }
    PlayScreenSound("PopupButton");
    if (surface && surface->m_character)
        surface->m_character->PlayReaction9();
    while (m_tilesRemaining > 0)
    {
        m_bag.TakeRandom();
        TakeTileFromEnd();
    }
    if (surface && surface->m_board)
        surface->m_board->SkipInputOnce();
    EndTileDraw();
}

void CGameInterface::EndTileDraw()
{
    m_bar.SetPopupOpen(false);
    SetMenuAttribute(kBagMenu, 0, kShown, 0);
    m_pickerPending = 0;
    if (IsGameOrTrainingScreenCurrent())
        SetPlayInput(true, true);
    FinishTileDraw();
}

void CGameInterface::FinishTileDraw()
{
    m_tilesRemaining = 0;
    if (m_notifyTarget)
        m_notifyTarget->FinishNotifyMove();
}
