/*
 * Copies a circle between its struct and the frame's three trailer bytes, with the values
 * unchanged.
 */
#include "Circle.h"

Circle StoredCircle(const FrameData& frame)
{
    return Circle{frame[CircleXOffset], frame[CircleYOffset], frame[CircleROffset]};
}

void SetStoredCircle(FrameData& frame, Circle circle)
{
    frame[CircleXOffset] = circle.X;
    frame[CircleYOffset] = circle.Y;
    frame[CircleROffset] = circle.R;
}
