/*
 * Words what ExplainPixel found for one pixel as lines of text; the reading and the matching
 * happen there, not here.
 */
#include "PixelInspection.h"

#include "PixelExplanation.h"

namespace {

QString ByteLine(const char* name, const FrameByte& byte)
{
    return QStringLiteral("%1 %2 at offset %3").arg(QLatin1String(name)).arg(byte.Value).arg(byte.Offset);
}

QStringList BoxLines(const PixelExplanation& explained)
{
    // Boxes count from 0 in the explanation and from 1 in the text, so HoldingBox 0 reads "box 1";
    // a negative index means no box holds the pixel.
    if (explained.HoldingBox >= 0)
        return {QStringLiteral("matches: held by box %1").arg(explained.HoldingBox + 1)};
    QStringList lines{QStringLiteral("no match")};
    // The bound's text goes in last, so a percent sign and digit within it are not taken for a
    // place marker.
    for (std::size_t box = 0; box < explained.FailingBounds.size(); ++box)
        lines << QStringLiteral("box %1: %2").arg(box + 1).arg(QString::fromStdString(explained.FailingBounds[box]));
    return lines;
}

}  // namespace

QStringList DescribePixel(const FrameData& frame, const ColourRules& rules, QPoint pixel)
{
    const PixelExplanation explained = ExplainPixel(frame, rules, pixel.x(), pixel.y());
    QStringList lines{QStringLiteral("x %1, y %2").arg(explained.X).arg(explained.Y), ByteLine("Y", explained.Luma),
                      ByteLine("U", explained.U), ByteLine("V", explained.V)};
    // The lender is the column to the left: x 7 names x 6.
    if (explained.BorrowedLuma)
        lines << QStringLiteral("luma borrowed from x %1 at offset %2: %3")
                     .arg(explained.X - 1)
                     .arg(explained.BorrowedLuma->Offset)
                     .arg(explained.BorrowedLuma->Value);
    const PixelQuad& shown = explained.Shown;
    lines << QStringLiteral("shows as R %1, G %2, B %3").arg(shown.Red).arg(shown.Green).arg(shown.Blue);
    lines << BoxLines(explained);
    return lines;
}
