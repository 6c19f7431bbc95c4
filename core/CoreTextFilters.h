#pragma once

// In place on a terminated narrow text: keep the ASCII letters (digits) and the characters
// listed in allowed (null or empty allows nothing more), in order.
void KeepLetters(char* text, const char* allowed);
void KeepDigits(char* text, const char* allowed);
