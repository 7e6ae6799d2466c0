#include "PlotUV.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int LargestValue = 255;
constexpr int DotSide = PlotUV::PixelsPerValue;
constexpr int FadedAlpha = 40;
const QColor Background(24, 24, 24);
const QColor AxisColour(90, 90, 90);
const QColor BoxColour(255, 255, 255);
const QColor SelectedColour(255, 200, 0);
const QColor InsideRing(255, 255, 255);

// `colour` mostly hidden by the plot's background.
QRgb Faded(QRgb colour)
{
    const auto mix = [](int front, int back) { return (front * FadedAlpha + back * (255 - FadedAlpha)) / 255; };
    return qRgb(mix(qRed(colour), Background.red()), mix(qGreen(colour), Background.green()),
                mix(qBlue(colour), Background.blue()));
}

// Sets the pixels of `dot` that lie inside `image`.
void FillDot(QImage& image, QRect dot, QRgb colour)
{
    const QRect inside = dot.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + inside.left(), line + inside.right() + 1, colour);
    }
}

// The value whose boundary lies nearest a screen coordinate along an axis.
int NearestBoundary(int screen)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(screen) / PlotUV::PixelsPerValue));
}

}  // namespace

PlotUV::PlotUV(QWidget* parent) : QWidget(parent)
{
    setFixedSize(PlotSide, PlotSide);
    setMouseTracking(true);
    m_picture = QImage(FrameWidth, FrameHeight, QImage::Format_RGB32);
    m_rules = DeviceColourRules();
    DrawDots();
}

void PlotUV::SetFrame(const FrameData& frame, const QImage& picture, std::vector<std::uint8_t> inside)
{
    m_frame = frame;
    m_picture = picture;
    m_inside = std::move(inside);
    DrawDots();
}

void PlotUV::SetRules(const ColourRules& rules)
{
    m_rules = rules;
    m_selected = std::clamp(m_selected, 0, static_cast<int>(m_rules.Boxes.size()) - 1);
    update();
}

void PlotUV::SetSelectedBox(int box)
{
    m_selected = box;
    update();
}

void PlotUV::SetShowInsideApart(bool apart)
{
    m_insideApart = apart;
    DrawDots();
}

QPoint PlotUV::LowCorner(int u, int v)
{
    return {u * PixelsPerValue, PlotSide - v * PixelsPerValue};
}

QPoint PlotUV::HighCorner(int u, int v)
{
    return {(u + 1) * PixelsPerValue, PlotSide - (v + 1) * PixelsPerValue};
}

// The dots change only with the frame, so they are drawn once into an image
// and a drag repaints just that image and the boxes.
// Thousands of dots of a few pixels each are written straight into the
// image: a painter call per dot would cost more than the whole frame. With
// `inside` false, the pixels outside the stored circle, faded; with `inside`
// true, those inside it, ringed, or every pixel when none is shown apart.
void PlotUV::DrawDotsOf(bool inside)
{
    const bool apart = m_insideApart && m_inside.size() == static_cast<std::size_t>(FrameWidth) * FrameHeight;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const bool isInside =
                !apart || m_inside[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)] != 0;
            if (isInside != inside)
                continue;
            const QRgb colour = inside ? m_picture.pixel(x, y) : Faded(m_picture.pixel(x, y));
            const QPoint corner = HighCorner(m_frame[UOffset(x, y)], m_frame[VOffset(x, y)]);
            const QRect dot(corner.x() - DotSide, corner.y(), DotSide, DotSide);
            if (apart && inside)
                FillDot(m_dots, dot.adjusted(-1, -1, 1, 1), InsideRing.rgb());
            FillDot(m_dots, dot, colour);
        }
    }
}

void PlotUV::DrawDots()
{
    m_dots = QImage(PlotSide, PlotSide, QImage::Format_RGB32);
    m_dots.fill(Background);
    {
        QPainter painter(&m_dots);
        painter.setPen(AxisColour);
        painter.drawLine(HighCorner(127, 0).x(), 0, HighCorner(127, 0).x(), PlotSide);
        painter.drawLine(0, HighCorner(0, 127).y(), PlotSide, HighCorner(0, 127).y());
    }
    // Shown apart, the pixels outside the circle are drawn first, faded, so
    // that none hides a pixel inside that has the same U and V.
    const bool apart = m_insideApart && m_inside.size() == static_cast<std::size_t>(FrameWidth) * FrameHeight;
    if (apart)
        DrawDotsOf(false);
    DrawDotsOf(true);
    update();
}

QRect PlotUV::BoxRect(const ColourBox& box) const
{
    return QRect(LowCorner(box.U.Low, box.V.Low), HighCorner(box.U.High, box.V.High)).normalized();
}

void PlotUV::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_dots);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t box = 0; box < m_rules.Boxes.size(); ++box) {
        const bool selected = static_cast<int>(box) == m_selected;
        painter.setPen(QPen(selected ? SelectedColour : BoxColour, selected ? 2 : 1));
        const QRect rect = BoxRect(m_rules.Boxes[box]);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawText(rect.topLeft() + QPoint(3, 12), QString::number(box + 1));
    }
}

// The bounds of `box` lying within GrabDistance of the pointer.
PlotUV::Grip PlotUV::GripOfBox(int box, QPoint position) const
{
    const ColourBox& bounds = m_rules.Boxes[static_cast<std::size_t>(box)];
    const QPoint low = LowCorner(bounds.U.Low, bounds.V.Low);
    const QPoint high = HighCorner(bounds.U.High, bounds.V.High);
    const bool acrossU = position.x() >= low.x() - GrabDistance && position.x() <= high.x() + GrabDistance;
    const bool acrossV = position.y() >= high.y() - GrabDistance && position.y() <= low.y() + GrabDistance;
    Grip grip;
    grip.box = box;
    grip.uLow = acrossV && std::abs(position.x() - low.x()) <= GrabDistance;
    grip.uHigh = acrossV && !grip.uLow && std::abs(position.x() - high.x()) <= GrabDistance;
    grip.vLow = acrossU && std::abs(position.y() - low.y()) <= GrabDistance;
    grip.vHigh = acrossU && !grip.vLow && std::abs(position.y() - high.y()) <= GrabDistance;
    return grip;
}

// The selected box is grabbed before the others, which lie under it.
PlotUV::Grip PlotUV::GripAt(QPoint position) const
{
    const int count = static_cast<int>(m_rules.Boxes.size());
    if (m_selected >= 0 && m_selected < count) {
        const Grip grip = GripOfBox(m_selected, position);
        if (grip.Any())
            return grip;
    }
    for (int box = 0; box < count; ++box) {
        const Grip grip = GripOfBox(box, position);
        if (grip.Any())
            return grip;
    }
    return {};
}

// The box with the gripped bounds moved to the pointer; a bound never
// passes the opposite one, so low <= high always holds.
ColourBox PlotUV::Dragged(ColourBox box, QPoint position) const
{
    const Grip& grip = *m_drag;
    const int u = NearestBoundary(position.x());
    const int v = NearestBoundary(PlotSide - position.y());
    if (grip.uLow)
        box.U.Low = static_cast<std::uint8_t>(std::clamp(u, 0, int{box.U.High}));
    if (grip.uHigh)
        box.U.High = static_cast<std::uint8_t>(std::clamp(u - 1, int{box.U.Low}, LargestValue));
    if (grip.vLow)
        box.V.Low = static_cast<std::uint8_t>(std::clamp(v, 0, int{box.V.High}));
    if (grip.vHigh)
        box.V.High = static_cast<std::uint8_t>(std::clamp(v - 1, int{box.V.Low}, LargestValue));
    return box;
}

void PlotUV::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const Grip grip = GripAt(position);
    if (grip.Any()) {
        m_drag = grip;
        if (grip.box != m_selected) {
            m_selected = grip.box;
            emit BoxSelected(m_selected);
        }
        update();
        return;
    }
    for (int box = static_cast<int>(m_rules.Boxes.size()) - 1; box >= 0; --box) {
        if (BoxRect(m_rules.Boxes[static_cast<std::size_t>(box)]).contains(position)) {
            m_selected = box;
            emit BoxSelected(box);
            update();
            return;
        }
    }
}

void PlotUV::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!m_drag) {
        UpdateCursor(position);
        return;
    }
    const auto box = static_cast<std::size_t>(m_drag->box);
    if (box >= m_rules.Boxes.size())
        return;
    const ColourBox changed = Dragged(m_rules.Boxes[box], position);
    if (changed == m_rules.Boxes[box])
        return;
    m_rules.Boxes[box] = changed;
    update();
    emit BoxChanged(m_drag->box, changed);
}

void PlotUV::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.reset();
}

void PlotUV::UpdateCursor(QPoint position)
{
    const Grip grip = GripAt(position);
    const bool horizontal = grip.uLow || grip.uHigh;
    const bool vertical = grip.vLow || grip.vHigh;
    if (horizontal && vertical)
        setCursor((grip.uLow == grip.vHigh) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else if (horizontal)
        setCursor(Qt::SizeHorCursor);
    else if (vertical)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}
