/*
 * Turns values of the core into the strings the window shows, with the UTF-8 decoding done in
 * ShownText.
 */
#include "ShownText.h"

#include "FrameName.h"

QString ShownText(std::string_view utf8)
{
    // A string_view need not end in a null, so its size is passed.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString CircleText(Circle circle)
{
    return QStringLiteral("%1, %2, %3").arg(circle.X).arg(circle.Y).arg(circle.R);
}

QString FrameNumberText(const std::string& path)
{
    return ShownText(TypedFrameNumber(path));
}
