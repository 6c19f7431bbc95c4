#pragma once

#include <cstdint>
#include <functional>

class CAbstractOrvexEventHandler;
class CBackground;
class CDrawingPipeline;
class CLexavantBoard;
class CLexavantCursor;
class COrvexCharacter;
class COrvexGameEventHandler;
class CRack;
class CTileSet;
class ITileRack;
struct COrvexHandlerContext;

// What the play surface's objects (board, rack, cursor, tile set, background) reach of each
// other and of the application: the pipeline they draw into, the handlers whose turn they
// serve, the engine mouse and keyboard, the clock and the sound events. The application fills
// it once its game objects exist; tests fill it with their own pieces. Any member may be null.
struct CPlaySurface
{
    CDrawingPipeline* m_pipeline = nullptr;
    COrvexHandlerContext* m_handlers = nullptr;
    COrvexGameEventHandler* m_gameHandler = nullptr;
    std::function<CAbstractOrvexEventHandler*()> m_schoolHandler;
    CLexavantBoard* m_board = nullptr;
    CRack* m_rack = nullptr;
    // The same rack as the cursor gives carried tiles back to it.
    ITileRack* m_tileRack = nullptr;
    CLexavantCursor* m_cursor = nullptr;
    CTileSet* m_tileSet = nullptr;
    CBackground* m_background = nullptr;
    // The opponent in the corner, which reacts to the plays.
    COrvexCharacter* m_character = nullptr;
    // Milliseconds of the system clock.
    std::function<uint32_t()> m_now;
    std::function<void(const char*)> m_playSound;
    // Keeps sound and screen alive while many pictures load.
    std::function<void()> m_service;
    // The blank chooser: the letter a blank dropped on the board stands for.
    std::function<void()> m_openBlankChooser;
    // The mouse and keyboard of this frame.
    struct CInput
    {
        int32_t x = -1, y = -1;
        bool leftDown = false, leftUp = false, rightDown = false, rightUp = false;
        uint8_t character = 0;
        uint8_t scanCode = 0;
    };
    std::function<CInput()> m_input;

    uint32_t Now() const;
    void PlaySound(const char* name) const;
    CAbstractOrvexEventHandler* SchoolHandler() const;
    // The training handler if one exists, else the game handler.
    CAbstractOrvexEventHandler* ActiveHandler() const;
    int32_t CurrentScreen() const;
    bool IsPlayScreenCurrent() const;
    // The rules' game type of the referee's game, -1 without a game.
    int32_t RulesGameType() const;
};

// The graphics folder and the data folder of the file paths.
constexpr uint32_t kGraphicsFolder = 11;
constexpr uint32_t kDataFolder = 1;
