#include "guisys/GuiSysTextBoxes.h"

// Keys for the field that has the keyboard: none are taken yet.

int16_t ProcessEditFieldKeys(uint8_t, uint8_t, uint8_t, int16_t*, int16_t*)
{
    return GUISYS_EDIT_KEY_GO_ON;
}
