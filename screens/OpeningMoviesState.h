#pragma once

#include "core/CoreState.h"

#include <cstdint>

class CCoreVideo;

// The first screen of a normal start: three movies one after the other, centred, while the
// game's own layers are hidden. After a lock of one second from the screen's first frame a key
// or a mouse-button release ends them all. After the last movie the game objects are made and
// the main menu follows.
class CInterfaceOpeningMoviesState : public CCoreState
{
public:
    CInterfaceOpeningMoviesState();
    ~CInterfaceOpeningMoviesState() override;

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    void StartMovie();
    bool SkipAsked() const;
    bool MovieEnded() const;
    void DestroyPlayer();

    CCoreVideo* m_pMoviePlayer = nullptr;
    int32_t m_movieIndex = 0;
    // The skip lock runs from the first frame; the screen is entered once a run.
    bool m_lockStarted = false;
    uint32_t m_lockStart = 0;
};
