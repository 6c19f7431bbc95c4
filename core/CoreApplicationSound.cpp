// The sound engine with its sound archive, CD audio and the movie players, as the application
// starts, serves and stops them. They are not part of the engine yet: until they are, each
// step its flag asks for says on the debugger output that it was skipped, and start-up goes on.
//
// What each step does once its service exists:
//  - StartSoundEngine: make the CCoreSoundEngine ("Failed to create the sound engine."),
//    Init it at 44100 Hz, 16 bits, 2 channels, 16 sample handles, no MIDI, digital output on
//    ("Failed to initialize sound engine."), then LoadSoundList with data folder 6 ("Sounds"),
//    "\" and the sound archive's name, no file-finding function ("Failed to find sound file
//    %S" with that path); each failure is an ErrorBox and false.
//  - StartCDAudio: InitCDAudio (main window); a nonzero result clears m_settings.m_cdAudio.
//  - StartMoviePlayers: make the CCoreVideoManager and give it the default movie parameters
//    {placement mode 2, layer 0, the sound engine, player type 2, the screen, x 0, y 0, the rest
//    0}; the defaults are set even when the manager could not be made.
//  - StopMoviePlayers: delete the video manager. StopSoundEngine: FreeSoundList, Shutdown,
//    delete the engine. Both clear their pointer.
//  - ServeSound: CCoreSoundEngine::Serve when an engine exists. UpdateMovies: the movie players'
//    update when a video manager exists. NotifyCDAudio: CDAudioNotify, nonzero when it took the
//    message.

#include "core/CoreApplication.h"

#include "core/CoreDebug.h"

namespace
{
void Skipped(const char* what)
{
    CoreDebugPrint2(what, "CCoreApplication::Initialize");
}
} // namespace

bool CCoreApplication::StartSoundEngine()
{
    Skipped("the sound engine is not built yet; skipped");
    return true;
}

void CCoreApplication::StartCDAudio()
{
    Skipped("CD audio is not built yet; skipped");
}

void CCoreApplication::StartMoviePlayers()
{
    Skipped("the movie players are not built yet; skipped");
}

void CCoreApplication::StopMoviePlayers() {}

void CCoreApplication::StopSoundEngine() {}

void CCoreApplication::ServeSound() {}

void CCoreApplication::UpdateMovies() {}

uint32_t CCoreApplication::NotifyCDAudio(CoreWindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}
