/*
 * Shrinks the rectangle before sliding it, so neither clamp gets an upper bound below its lower
 * one.
 */
#include "WindowPlace.h"

#include <algorithm>

QRect PlaceOnScreen(const QRect& window, const QRect& screen)
{
    const QSize size = window.size().boundedTo(screen.size());
    // QRect::right() is left + width - 1, hence the + 1.
    const int left = std::clamp(window.left(), screen.left(), screen.right() + 1 - size.width());
    const int top = std::clamp(window.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}
