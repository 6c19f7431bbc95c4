#include "core/CoreAnimation.h"
#include "core/CoreDebug.h"
#include "core/DrawingPipeline.h"
#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/Referee.h"

#include <cstring>

namespace
{
constexpr uint8_t kBackspaceScan = 14;

char TileOfCell(char letter, bool blank)
{
    return blank ? '{' : letter;
}
} // namespace

void CLexavantBoard::ResetPlayRecord(UIPlayRecord* record)
{
    *record = UIPlayRecord();
    std::memset(record->m_letters, 0, sizeof record->m_letters);
    record->m_row = record->m_column = -1;
    record->m_direction = 0;
    record->m_blank1 = record->m_blank2 = -1;
    record->m_emptiesRack = false;
    record->m_newTiles = -1;
}

void CLexavantBoard::CountNewTilesInPlay(UIPlayRecord* record) const
{
    record->m_newTiles = 0;
    if (record->m_row < 0 || record->m_column < 0)
        return;
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t row = record->m_row + (record->m_direction == 1 ? 0 : i);
        const int32_t col = record->m_column + (record->m_direction == 1 ? i : 0);
        if (row < kBoardCells && col < kBoardCells && m_cells[row][col].letter &&
            m_cells[row][col].tileState == 0)
            ++record->m_newTiles;
    }
}

void CLexavantBoard::ShowWordCursor(bool show)
{
    if ((m_wordCursorShown != 0) == show)
        return;
    m_wordCursorShown = show ? 1 : 0;
    if (show)
        DrawWordCursor();
    else
        EraseWordCursor();
}

void CLexavantBoard::SetTypingPosition(int32_t row, int32_t col, int32_t direction)
{
    const bool shown = m_wordCursorShown != 0;
    if (shown)
        ShowWordCursor(false);
    m_typingRow = row;
    m_typingCol = col;
    m_typingDirection = direction;
    if (shown)
        ShowWordCursor(true);
}

void CLexavantBoard::TypeBlankLetter(char letter)
{
    if (m_blankRow < 0 || m_blankCol < 0)
        return;
    m_cells[m_blankRow][m_blankCol].isBlank = 1;
    SetLetter(m_blankRow, m_blankCol, letter, -1);
    UpdatePlayStatus();
}

void CLexavantBoard::GiveToRack(int32_t row, int32_t col)
{
    BoardCell& cell = m_cells[row][col];
    if (m_surface && m_surface->m_rack)
        m_surface->m_rack->AddTile(TileOfCell(cell.letter, cell.isBlank));
    cell.isBlank = 0;
    SetLetter(row, col, 0, -1);
}

void CLexavantBoard::TakeFromRack(char letter)
{
    if (m_surface && m_surface->m_rack)
        m_surface->m_rack->RemoveTile(letter);
}

void CLexavantBoard::EndHover()
{
    if (m_hoverRow >= 0 && m_hoverCol >= 0 && !m_hoverWasHighlighted)
    {
        m_cells[m_hoverRow][m_hoverCol].highlighted = 0;
        DrawCell(m_hoverRow, m_hoverCol);
    }
    m_hoverRow = m_hoverCol = -1;
}

void CLexavantBoard::UpdateHover(bool over, int32_t row, int32_t col)
{
    if (!over)
    {
        EndHover();
        return;
    }
    if (row == m_hoverRow && col == m_hoverCol)
        return;
    EndHover();
    m_hoverRow = row;
    m_hoverCol = col;
    m_hoverWasHighlighted = m_cells[row][col].highlighted ? 1 : 0;
    m_cells[row][col].highlighted = 1;
    DrawCell(row, col);
}

void CLexavantBoard::HandleRightPress(int32_t row, int32_t col)
{
    BoardCell& cell = m_cells[row][col];
    const char held = m_surface && m_surface->m_cursor ? m_surface->m_cursor->GetHeldTile() : 0;
    if (cell.letter && cell.tileState == 0)
    {
        if (held)
            return;
        GiveToRack(row, col);
        UpdatePlayStatus();
        m_surface->PlaySound("PickupTileFromBoard");
        return;
    }
    ShowWordCursor(false);
}

void CLexavantBoard::HandleLeftRelease(int32_t row, int32_t col)
{
    CLexavantCursor* cursor = m_surface ? m_surface->m_cursor : nullptr;
    const char held = cursor ? cursor->GetHeldTile() : 0;
    BoardCell& cell = m_cells[row][col];
    if (m_wordCursorShown && row == m_typingRow && col == m_typingCol)
    {
        if (m_typingDirection == 1)
            SetTypingPosition(row, col, 0);
        else
            ShowWordCursor(false);
        m_surface->PlaySound("NormalButton");
        return;
    }
    if (m_wordCursorShown)
        ShowWordCursor(false);
    if (!cell.letter)
    {
        if (!held)
        {
            SetTypingPosition(row, col, 1);
            ShowWordCursor(true);
            m_surface->PlaySound("NormalButton");
        }
        else if (held == '{')
        {
            m_blankRow = row;
            m_blankCol = col;
            cell.isBlank = 0;
            SetLetter(row, col, '{', -1);
            cursor->SetHeldTile(0);
            if (m_surface->m_openBlankChooser)
                m_surface->m_openBlankChooser();
            DrawCell(row, col);
        }
        else
        {
            cell.isBlank = 0;
            SetLetter(row, col, held, -1);
            cursor->SetHeldTile(0);
            m_surface->PlaySound("PlaceTileOnBoard");
        }
        UpdatePlayStatus();
        return;
    }
    if (cell.tileState == 0)
    {
        const char old = TileOfCell(cell.letter, cell.isBlank);
        if (held == '{')
        {
            m_blankRow = row;
            m_blankCol = col;
            cell.isBlank = 0;
            SetLetter(row, col, '{', -1);
            cursor->SetHeldTile(0);
            if (m_surface->m_rack)
                m_surface->m_rack->AddTile(old);
            if (m_surface->m_openBlankChooser)
                m_surface->m_openBlankChooser();
        }
        else
        {
            cell.isBlank = 0;
            SetLetter(row, col, held, -1);
            if (cursor)
                cursor->SetHeldTile(old);
        }
        m_surface->PlaySound("PickupTileFromBoard");
    }
    UpdatePlayStatus();
}

void CLexavantBoard::Update()
{
    if (!m_surface)
        return;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    int32_t row = -1, col = -1;
    const bool over = PointToCell(input.x, input.y, &row, &col);
    if (m_skipInputOnce)
    {
        m_skipInputOnce = 0;
        return;
    }
    if (m_inputEnabled)
    {
        if (input.rightDown && over)
            HandleRightPress(row, col);
        bool hover = true;
        if (input.leftUp)
        {
            if (!over)
            {
                ShowWordCursor(false);
                EndHover();
                hover = false;
            }
            else
                HandleLeftRelease(row, col);
        }
        if (hover)
            UpdateHover(over, row, col);
    }
    UpdateTyping();
    UpdateAnimations();
}

void CLexavantBoard::UpdateAnimations()
{
    const uint32_t now = m_surface->Now();
    for (auto& animation : m_animations)
        if (animation->IsActive() && int32_t(now) >= animation->GetNextTime())
            animation->EraseFrame();
    for (auto& animation : m_animations)
        animation->Update(int32_t(now), 0);
    if (!m_animationsOn)
        return;
    std::erase_if(m_animations,
                  [](const std::unique_ptr<CCoreAnimation>& animation)
                  {
                      if (animation->IsActive())
                          return false;
                      animation->EraseFrame();
                      return true;
                  });
    if (m_openingFlag && m_animations.empty())
    {
        m_openingFlag = false;
        if (m_surface->m_pipeline && m_animationLayer >= 0)
            m_surface->m_pipeline->SetLayerActive(uint32_t(m_animationLayer), 1);
    }
}

void CLexavantBoard::UpdateTyping()
{
    if (!m_wordCursorShown || !m_surface || m_typingRow < 0)
        return;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    char c = char(input.character);
    if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    if (input.scanCode == kBackspaceScan)
    {
        TypeBackspace();
        UpdatePlayStatus();
    }
    if (!c || !m_wordCursorShown)
        return;
    CRack* rack = m_surface->m_rack;
    BoardCell& cell = m_cells[m_typingRow][m_typingCol];
    if (rack && rack->Contains(c))
    {
        rack->RemoveTile(c);
        SetLetter(m_typingRow, m_typingCol, c, -1);
        m_surface->PlaySound("TypingOnBoard");
    }
    else if (rack && c >= 'a' && c <= 'z' && rack->Contains('{'))
    {
        m_surface->PlaySound("TypingOnBoard");
        rack->RemoveTile('{');
        cell.isBlank = 1;
        SetLetter(m_typingRow, m_typingCol, c, -1);
    }
    else
    {
        UpdatePlayStatus();
        return;
    }
    ShowWordCursor(false);
    const int32_t dr = m_typingDirection == 1 ? 0 : 1, dc = m_typingDirection == 1 ? 1 : 0;
    int32_t row = m_typingRow, col = m_typingCol;
    while (row < kBoardCells && col < kBoardCells && m_cells[row][col].letter)
    {
        row += dr;
        col += dc;
    }
    if (row < kBoardCells && col < kBoardCells)
    {
        m_typingRow = row;
        m_typingCol = col;
        ShowWordCursor(true);
    }
    UpdatePlayStatus();
}

void CLexavantBoard::TypeBackspace()
{
    const int32_t dr = m_typingDirection == 1 ? 0 : 1, dc = m_typingDirection == 1 ? 1 : 0;
    int32_t row = m_typingRow - dr, col = m_typingCol - dc;
    while (row >= 0 && col >= 0)
    {
        BoardCell& cell = m_cells[row][col];
        if (!cell.letter)
            return;
        if (cell.tileState == 0)
        {
            GiveToRack(row, col);
            ShowWordCursor(false);
            m_typingRow = row;
            m_typingCol = col;
            ShowWordCursor(true);
            if (m_typingDirection == 1)
                m_surface->PlaySound("PickupTileFromBoard");
            return;
        }
        row -= dr;
        col -= dc;
    }
}

bool CLexavantBoard::FindNewTiles(bool rowTest, int32_t* outRow, int32_t* outCol)
{
    int32_t firstRow = -1, firstCol = -1;
    bool runEnded = false;
    int32_t newCount = 0;
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            const BoardCell& cell = m_cells[row][col];
            if (!cell.letter || cell.tileState != 0)
                continue;
            if (cell.letter == '{')
                return false;
            ++newCount;
            if (firstRow < 0)
            {
                firstRow = row;
                firstCol = col;
                continue;
            }
            if (rowTest ? row != firstRow : col != firstCol)
                return false;
        }
    if (firstRow < 0)
        return false;
    // Along the line from the first new tile: an empty cell or the edge ends the run.
    const int32_t dr = rowTest ? 0 : 1, dc = rowTest ? 1 : 0;
    for (int32_t row = firstRow + dr, col = firstCol + dc; row < kBoardCells && col < kBoardCells;
         row += dr, col += dc)
    {
        const BoardCell& cell = m_cells[row][col];
        if (!cell.letter)
            runEnded = true;
        else if (cell.tileState == 0 && runEnded)
            return false;
    }
    CAbstractOrvexEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    if (game && game->IsGameInProgress() && m_cells[7][7].nextToTile && newCount == 1)
        return false;
    if (rowTest)
    {
        const bool left = firstCol > 0 && m_cells[firstRow][firstCol - 1].letter;
        const bool right = firstCol < 14 && m_cells[firstRow][firstCol + 1].letter;
        if (!left && !right)
            return false;
    }
    *outRow = firstRow;
    *outCol = firstCol;
    return true;
}

bool CLexavantBoard::GetNewTilesRow(int32_t* row, int32_t* col)
{
    return FindNewTiles(true, row, col);
}

bool CLexavantBoard::GetNewTilesColumn(int32_t* row, int32_t* col)
{
    return FindNewTiles(false, row, col);
}

bool CLexavantBoard::IsPlacementValid()
{
    int32_t row = -1, col = -1;
    CAbstractOrvexEventHandler* school = m_surface ? m_surface->SchoolHandler() : nullptr;
    if (school && school->GetMiniGameMode() == 1)
    {
        if (!(GetNewTilesRow(&row, &col) || GetNewTilesColumn(&row, &col)) || row != 14)
            return false;
        int32_t letters = 0;
        for (int32_t c = 0; c < 14; ++c)
            letters += m_cells[14][c].letter ? 1 : 0;
        CGameController* controller = school->GetGameController();
        const CGameRules* rules = controller ? controller->GetReferee().GetRules() : nullptr;
        if (!rules || letters < rules->m_minWordLength || letters > rules->m_maxWordLength)
            return false;
        if (rules->m_gameType < 4 || rules->m_gameType > 6)
            return true;
        for (int32_t c = 0; c < 14; ++c)
        {
            if (!m_cells[14][c].letter || m_cells[14][c].tileState != 0)
                continue;
            const bool besideLeft =
                c > 0 && m_cells[14][c - 1].letter && m_cells[14][c - 1].tileState == 2;
            const bool besideRight = m_cells[14][c + 1].letter && m_cells[14][c + 1].tileState == 2;
            if (besideLeft || besideRight)
                return true;
        }
    }
    if (!GetNewTilesRow(&row, &col) && !GetNewTilesColumn(&row, &col))
        return false;
    for (const auto& line : m_cells)
        for (const BoardCell& cell : line)
            if (cell.letter && cell.tileState == 0 && cell.nextToTile)
                return true;
    return false;
}

bool CLexavantBoard::IsMoveAsked() const
{
    if (m_surface && m_surface->SchoolHandler())
        return true;
    CAbstractOrvexEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    return game && game->GetRequest(REQUEST_GET_MOVE).m_player != nullptr;
}

void CLexavantBoard::UpdatePlayStatus()
{
    if (!m_surface)
        return;
    IGameInterface* ui = m_surface->m_handlers ? m_surface->m_handlers->m_interface : nullptr;
    const bool asked = IsMoveAsked();
    CAbstractOrvexEventHandler* school = m_surface->SchoolHandler();
    bool anyNew = false;
    for (const auto& line : m_cells)
        for (const BoardCell& cell : line)
            anyNew = anyNew || (cell.letter && cell.tileState == 0);
    if (!anyNew)
    {
        if (asked && ui)
        {
            ui->SetGameBarPhase(school && !school->IsGameInProgress() ? 8 : 0);
            if (!school)
                ui->SetStatusLine("");
        }
        return;
    }
    if (!IsPlacementValid())
    {
        if (ui)
        {
            if (asked)
                ui->SetGameBarPhase(1);
            ui->SetStatusLine("");
        }
        return;
    }
    CAbstractOrvexEventHandler* active = m_surface->ActiveHandler();
    if (!active || !active->IsActive() || active->GetMiniGameMode() == 1)
    {
        if (asked && ui)
            ui->SetGameBarPhase(2);
        if (ui)
            ui->SetStatusLine("");
        return;
    }
    // A trial move the engine refuses offers no play: the board's checks and the engine's
    // rules can disagree (a word already played, for one).
    const int32_t score = GetProvisionalScore();
    if (score < 0)
    {
        if (ui)
        {
            if (asked)
                ui->SetGameBarPhase(1);
            ui->SetStatusLine("");
        }
        return;
    }
    if (ui)
    {
        if (asked)
            ui->SetGameBarPhase(2);
        ui->SetStatusLine(FormatGameText(46, score).c_str());
    }
}

void CLexavantBoard::GetPlay(UIPlayRecord* record)
{
    int32_t row = -1, col = -1;
    bool across = true;
    if (!GetNewTilesRow(&row, &col))
    {
        if (!GetNewTilesColumn(&row, &col))
        {
            CoreDebugPrint("CLexavantBoard::GetPlay  Getting a play when the board isn't valid");
            return;
        }
        across = false;
    }
    ResetPlayRecord(record);
    const int32_t dr = across ? 0 : 1, dc = across ? 1 : 0;
    while (row - dr >= 0 && col - dc >= 0 && m_cells[row - dr][col - dc].letter)
    {
        row -= dr;
        col -= dc;
    }
    record->m_row = row;
    record->m_column = col;
    record->m_direction = across ? 1 : 0;
    record->m_newTiles = 0;
    int32_t i = 0;
    for (; row < kBoardCells && col < kBoardCells && m_cells[row][col].letter &&
           i < int32_t(sizeof record->m_letters) - 1;
         row += dr, col += dc, ++i)
    {
        const BoardCell& cell = m_cells[row][col];
        record->m_letters[i] = cell.letter;
        if (cell.tileState != 0)
            continue;
        ++record->m_newTiles;
        if (cell.isBlank)
        {
            if (record->m_blank1 == -1)
                record->m_blank1 = i;
            else
                record->m_blank2 = i;
        }
    }
}

// -1 when the engine refuses the trial move.
int32_t CLexavantBoard::GetProvisionalScore()
{
    CAbstractOrvexEventHandler* active = m_surface ? m_surface->ActiveHandler() : nullptr;
    if (!active || !active->IsActive())
        return 0;
    UIPlayRecord record;
    ResetPlayRecord(&record);
    GetPlay(&record);
    if (record.m_row < 0)
        return -1;
    record.m_emptiesRack = m_surface->m_rack && m_surface->m_rack->CountTiles() == 0;
    const bool across = record.m_direction == 1;
    CMove move;
    move.Set(record.m_letters, across ? record.m_row : record.m_column,
             across ? record.m_column : record.m_row, across, record.m_blank1, record.m_blank2,
             record.m_emptiesRack, uint8_t(record.m_newTiles));
    const int32_t players = m_gameCopy.GetPlayerCount();
    if (players <= 0)
        return -1;
    const int32_t seat = m_gameCopy.GetMoveCount() % players;
    std::string rack = active->GetCurrentPlayerRack();
    COrvexGameEventHandler* game = m_surface->m_gameHandler;
    if (game && game->GetGameType() == kGameTypeNetwork && game->IsGameInProgress())
    {
        const int32_t local = game->FindLocalNetworkPlayer();
        CGameController* controller = game->GetGameController();
        if (local >= 0 && controller)
            rack = controller->GetReferee().CopyGameState().GetRack(local);
    }
    m_gameCopy.SetRack(seat, rack.c_str());
    const int32_t before = m_gameCopy.GetMoveCount();
    if (m_gameCopy.DoMove(&move, nullptr) != 0)
        return -1;
    const int32_t score = m_gameCopy.GetMoveScore(m_gameCopy.GetMoveCount() - 1);
    m_gameCopy.ReplayTo(before);
    return score;
}

void CLexavantBoard::PlacePlayFromRack(const UIPlayRecord* record)
{
    const bool across = record->m_direction == 1;
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t row = record->m_row + (across ? 0 : i);
        const int32_t col = record->m_column + (across ? i : 0);
        if (row < 0 || col < 0 || row >= kBoardCells || col >= kBoardCells)
            break;
        BoardCell& cell = m_cells[row][col];
        if (cell.letter && cell.tileState != 0)
            continue;
        const bool blank = i == record->m_blank1 || i == record->m_blank2;
        cell.isBlank = blank ? 1 : 0;
        TakeFromRack(blank ? '{' : record->m_letters[i]);
        SetLetter(row, col, record->m_letters[i], -1);
    }
    UpdatePlayStatus();
}

void CLexavantBoard::ReturnNewTilesToRack()
{
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (m_cells[row][col].letter && m_cells[row][col].tileState == 0)
                GiveToRack(row, col);
    UpdatePlayStatus();
}
