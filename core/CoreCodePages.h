#pragma once

// The OEM code page of the language files (437) and the ANSI code page of the program's texts
// (1252). Bytes below 0x80 are the same in both.
extern const char16_t kOemCodePageHigh[128];
extern const char16_t kAnsiCodePageHigh[128];

char16_t OemToUnicode(unsigned char c);
// False when the OEM code page has no such character.
bool UnicodeToOem(char16_t c, unsigned char* out);

// "?" stands for a character that the ANSI code page lacks.
char OemToAnsi(char c);
void OemToAnsiInPlace(char* text);
