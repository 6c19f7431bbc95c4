#pragma once

// SIGINT and SIGTERM end the program whatever it is doing. The first asks the oldest window to
// close, as the window system's close button does, so that the program saves and ends as
// usual; without a window, or when the program has not ended a few seconds later (busy, or
// waiting where no message is read), or at a second signal, it ends at once by that signal.
// Every file is replaced by a rename, so an end at once never leaves half a file. Installed
// once, before the window system starts (which would otherwise take the signals itself).
void PlatInstallStopSignals();
