#include "guisys/GuiSysTextBoxes.h"

// The hover box: none is shown yet.

int16_t ProcessHoverTextBox()
{
    return 0;
}
