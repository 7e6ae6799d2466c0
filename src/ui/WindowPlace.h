#pragma once

#include <QRect>

// A window's place moved and, when it must, shrunk so that all of it lies on
// the screen area `screen`: a place saved on a larger screen, or with a
// monitor since removed, never opens with its bottom row out of reach.
QRect PlaceOnScreen(const QRect& window, const QRect& screen);
