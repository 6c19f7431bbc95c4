#pragma once

// The screens as a person sees them, each from fixture data in a harness of its own: the
// gallery tool writes them for a person to look at, the golden test compares them.

#include "tests/screens/ScreenHarness.h"

#include <functional>
#include <string>
#include <vector>

// The names of the gallery's pictures, one a screen or screen state ("help-missing"); each
// comes out the same on every run (the board screens' deal follows the gallery's seed).
std::vector<std::string> GalleryShotNames();

// Brings up the screen of the name and hands the harness to use while it is shown; false when
// the name is unknown or the screen did not come up.
bool ShowGalleryShot(const std::string& name, const std::function<void(CScreenHarness&)>& use);
