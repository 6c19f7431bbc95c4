#pragma once

// While a person watches (not headless), message boxes are the window system's own: a box
// with the caption, the text and an OK button. A box that cannot be shown falls back to
// standard error and the log.
void PlatUseWindowMessageBoxes();
// Back to standard error and the log.
void PlatStopWindowMessageBoxes();
