#pragma once

// The figure in one pose: a game tile standing on two small feet, with eyes, brows, a mouth,
// cheeks and two small arms, and what goes with a mood (stars, a sweat drop, an anger mark, a
// letter tile held overhead). Drawn with Cairo into the character's window, its feet on the
// window's floor.

#include "tools/characterart/CharacterPose.h"

#include <cairo.h>

class CArtFonts;
class CCharacterBook;

// Draws the figure on a transparent picture of CHARACTER_WIDTH x CHARACTER_HEIGHT.
void DrawCharacter(cairo_t* cr, const CCharacterBook& book, CArtFonts& fonts,
                   const CCharacterPose& pose);
