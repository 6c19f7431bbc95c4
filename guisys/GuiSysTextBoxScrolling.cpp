#include "guisys/GuiSysTextBoxes.h"

// Text boxes do not scroll yet.

int16_t StepTextBoxScroll(uint16_t, uint16_t)
{
    return -1;
}

int16_t AutoScrollTextBoxes()
{
    return 1;
}
