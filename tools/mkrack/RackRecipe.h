#pragma once

#include "tools/mkrack/RackTable.h"

// The first estimates that calibration starts from:
//  - one tile kept: the tutor's tile values (half points), halved;
//  - every further copy of a letter: the tutor's duplicate values, as the patterns "xx", "xxx"
//    and "xxxx", so that a leave of c copies is worth first + further x (c - 1);
//  - q with u: the tutor's "qu" bonus;
//  - vowel/consonant balance: a quadratic cost of the consonants' distance from four sevenths of
//    the rack, steeper on the vowel-heavy side;
//  - q without u: the chance of drawing no u with the tiles drawn, times a fixed cost.
// Every other section is zero.
CRackTableValues MakeRecipeTable();
