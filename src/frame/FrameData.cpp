/*
 * Zeroes the whole array, so the stored circle reads as none.
 */
#include "FrameData.h"

void ClearFrame(FrameData& frame)
{
    frame.fill(0);
}
