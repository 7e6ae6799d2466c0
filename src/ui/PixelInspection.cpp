#include "PixelInspection.h"

#include <cstddef>

#include "ConvertFrame.h"

namespace {

QString ByteLine(const char* name, const FrameData& frame, std::size_t offset)
{
    return QStringLiteral("%1 %2 at offset %3").arg(QLatin1String(name)).arg(frame[offset]).arg(offset);
}

// The detector's verdict on the bytes it reads for this pixel.
QStringList BoxLines(const ColourRules& rules, std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    const int holding = HoldingBox(rules, luma, u, v);
    if (holding >= 0)
        return {QStringLiteral("matches: held by box %1").arg(holding + 1)};
    QStringList lines{QStringLiteral("no match")};
    for (std::size_t box = 0; box < rules.Boxes.size(); ++box)
        lines << QStringLiteral("box %1: %2")
                     .arg(box + 1)
                     .arg(QString::fromStdString(FirstFailingBound(rules.Boxes[box], luma, u, v)));
    return lines;
}

}  // namespace

QStringList DescribePixel(const FrameData& frame, const ColourRules& rules, QPoint pixel)
{
    const int x = pixel.x();
    const int y = pixel.y();
    const bool odd = x % 2 != 0;
    // The detector reads an odd column's luma from its even neighbour.
    const std::size_t lumaRead = LumaOffset(odd ? x - 1 : x, y);
    const std::uint8_t u = frame[UOffset(x, y)];
    const std::uint8_t v = frame[VOffset(x, y)];
    const PixelQuad shown = ConvertPixel(frame[LumaOffset(x, y)], u, v);

    QStringList lines{QStringLiteral("x %1, y %2").arg(x).arg(y), ByteLine("Y", frame, LumaOffset(x, y)),
                      ByteLine("U", frame, UOffset(x, y)), ByteLine("V", frame, VOffset(x, y))};
    if (odd)
        lines
            << QStringLiteral("luma borrowed from x %1 at offset %2: %3").arg(x - 1).arg(lumaRead).arg(frame[lumaRead]);
    lines << QStringLiteral("shows as R %1, G %2, B %3").arg(shown.Red).arg(shown.Green).arg(shown.Blue);
    lines << BoxLines(rules, frame[lumaRead], u, v);
    return lines;
}
