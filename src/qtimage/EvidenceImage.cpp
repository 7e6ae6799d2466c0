/*
 * Works in two stages: Compose lays out the run's pictures and numbers unenlarged, then
 * EvidenceImage enlarges the result and draws the circles on it. The text therefore grows in
 * blocks like the pictures, while the outlines use the finer pixels.
 */
#include "EvidenceImage.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <string>

#include "PictureImage.h"
#include "PixelFont.h"

namespace {

constexpr int TextIndent = 2;
constexpr int DetectorTextColumn = 9;  // characters from the indent: "X 255" and a gap
// Outlines grow with the enlargement so they stay visible at any scale.
constexpr int ScalePerOutlinePixel = 2;

void Paste(QImage& canvas, const QRect& area, const QImage& image)
{
    QPainter painter(&canvas);
    painter.drawImage(area.topLeft(), image);
}

void DrawNumbers(QImage& canvas, const DetectorRun& run)
{
    const int left = EvidenceTextArea.left() + TextIndent;
    const int cogLeft = left + DetectorTextColumn * GlyphAdvance;
    const std::string names[] = {"X", "Y", "R"};
    const int stored[] = {run.Stored().X, run.Stored().Y, run.Stored().R};
    const int detected[] = {run.Result().X, run.Result().Y, run.Result().R};
    for (int line = 0; line < EvidenceTextLines; ++line) {
        // The lines start 2, 11 and 20 pixels below the area's top; the last one's pitch ends at
        // 29, the area's height.
        const int top = EvidenceTextArea.top() + EvidenceGap + line * EvidenceLinePitch;
        DrawPixelText(canvas, left, top, names[line] + " " + std::to_string(stored[line]), StoredCircleColour);
        DrawPixelText(canvas, cogLeft, top, "Cog" + names[line] + " " + std::to_string(detected[line]),
                      DetectedCircleColour);
    }
}

QImage Compose(const DetectorRun& run)
{
    QImage canvas(EvidenceWidth, EvidenceHeight, QImage::Format_RGB32);
    canvas.fill(EvidenceGround);
    Paste(canvas, EvidenceFrameArea, PictureImage(run.PictureCog()));
    Paste(canvas, EvidenceRowPlotArea, PictureImage(run.PictureSumY()));
    Paste(canvas, EvidenceColumnPlotArea, PictureImage(run.PictureSumX()));
    {
        // The braces end this painter before DrawNumbers writes to the canvas.
        QPainter painter(&canvas);
        painter.fillRect(EvidenceTextArea, Qt::white);
    }
    DrawNumbers(canvas, run);
    return canvas;
}

// The circle around the centre of pixel (X, Y), clipped to the frame's area.
void DrawCircle(QImage& image, const Circle& circle, int scale, QRgb colour)
{
    if (circle.R == 0)
        return;
    QPainter painter(&image);
    const QRect frameArea(EvidenceFrameArea.topLeft() * scale, EvidenceFrameArea.size() * scale);
    painter.setClipRect(frameArea);
    // At scale 1 the division gives 0, hence the floor of 1; scale 6 gives 3.
    painter.setPen(QPen(QColor::fromRgb(colour), std::max(1, scale / ScalePerOutlinePixel)));
    // At scale 4, X = 10 gives 8 + 10.5 * 4 = 50, the middle of that pixel's block from 48 up to
    // 52.
    const QPointF centre = frameArea.topLeft() + QPointF(circle.X + 0.5, circle.Y + 0.5) * scale;
    painter.drawEllipse(centre, circle.R * scale, circle.R * scale);
}

}  // namespace

QImage EvidenceImage(const DetectorRun& run, int scale)
{
    QImage image = Enlarge(Compose(run), scale);
    DrawCircle(image, run.Stored(), scale, StoredCircleColour);
    // Drawn last, so the detected circle covers the stored one where they coincide.
    DrawCircle(image, run.Result(), scale, DetectedCircleColour);
    return image;
}
