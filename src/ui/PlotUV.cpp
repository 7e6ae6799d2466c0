#include "PlotUV.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int LargestValue = PlotUV::ValueCount - 1;
constexpr int FadedAlpha = 40;
constexpr int TickLength = 3;
constexpr int AxisStep = 32;      // values between axis labels over the whole range
constexpr int DataMargin = 8;     // values shown beyond the frame's own, fitted to data
constexpr int SmallestSpan = 32;  // the fewest values a fitted plot spans
const QColor Background(24, 24, 24);
const QColor AxisColour(90, 90, 90);
const QColor BoxColour(255, 255, 255);
const QColor SelectedColour(255, 200, 0);
const QColor ProposalColour(0, 220, 255);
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

// Labels often enough to read a value off, never so often they touch.
int LabelStep(int span)
{
    return span > 128 ? AxisStep : span > 64 ? AxisStep / 2 : AxisStep / 4;
}

}  // namespace

PlotUV::PlotUV(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    m_leftMargin = fontMetrics().horizontalAdvance(QStringLiteral("256")) + 2 * TickLength + 2;
    m_bottomMargin = fontMetrics().height() + TickLength + 2;
    // The last value of each axis is written centred on the square's edge.
    m_rightMargin = fontMetrics().horizontalAdvance(QStringLiteral("256")) / 2 + 2;
    m_topMargin = fontMetrics().height() / 2 + 2;
    m_picture = QImage(FrameWidth, FrameHeight, QImage::Format_RGB32);
    m_rules = DeviceColourRules();
    DrawDots();
}

QSize PlotUV::sizeHint() const
{
    return {LargestSide + m_leftMargin + m_rightMargin, LargestSide + m_topMargin + m_bottomMargin};
}

QSize PlotUV::minimumSizeHint() const
{
    return {SmallestSide + m_leftMargin + m_rightMargin, SmallestSide + m_topMargin + m_bottomMargin};
}

// Square cells of whole screen pixels, every value as wide as every other,
// once the room holds a pixel per value.
QRect PlotUV::PlotArea() const
{
    const int free = std::min(width() - m_leftMargin - m_rightMargin, height() - m_topMargin - m_bottomMargin);
    const int room = std::clamp(free, 1, std::max(LargestSide, m_span * (LargestSide / ValueCount)));
    const int side = room >= m_span ? room / m_span * m_span : room;
    return {m_leftMargin, m_topMargin, side, side};
}

PlotScale PlotUV::Scale() const
{
    return PlotScale(PlotArea(), m_first, m_span);
}

QPoint PlotUV::LowCorner(int u, int v) const
{
    const PlotScale scale = Scale();
    return {scale.ScreenX(u), scale.ScreenY(v)};
}

QPoint PlotUV::HighCorner(int u, int v) const
{
    return LowCorner(u + 1, v + 1);
}

void PlotUV::SetFrame(const FrameData& frame, const QImage& picture, std::vector<std::uint8_t> inside)
{
    m_frame = frame;
    m_picture = picture;
    m_inside = std::move(inside);
    ChooseView();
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

void PlotUV::SetFitToData(bool fit)
{
    m_fitToData = fit;
    ChooseView();
    DrawDots();
}

void PlotUV::SetProposal(const std::optional<ColourRules>& proposal)
{
    m_proposal = proposal;
    update();
}

// Every value, or a square around the values the frame's pixels take.
void PlotUV::ChooseView()
{
    const PlotView view = m_fitToData ? FittedView(m_frame, DataMargin, SmallestSpan) : PlotView{};
    m_first = view.first;
    m_span = view.span;
}

void PlotUV::resizeEvent(QResizeEvent*)
{
    DrawDots();
}

// Thousands of dots of a few pixels each are written straight into the
// image: a painter call per dot would cost more than the whole frame. With
// `inside` false, the pixels outside the stored circle, faded; with `inside`
// true, those inside it, ringed, or every pixel when none is shown apart.
void PlotUV::DrawDotsOf(bool inside)
{
    const bool apart = m_insideApart && m_inside.size() == static_cast<std::size_t>(FrameWidth) * FrameHeight;
    const PlotScale scale = Scale();
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const bool isInside =
                !apart || m_inside[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)] != 0;
            if (isInside != inside)
                continue;
            const int u = m_frame[UOffset(x, y)];
            const int v = m_frame[VOffset(x, y)];
            const QRect dot = scale.CellsRect(u, v, u, v);
            if (!scale.Area().intersects(dot))
                continue;
            const QRgb colour = inside ? m_picture.pixel(x, y) : Faded(m_picture.pixel(x, y));
            if (apart && inside)
                FillDot(m_dots, dot.adjusted(-1, -1, 1, 1), InsideRing.rgb());
            FillDot(m_dots, dot, colour);
        }
    }
}

// The dots change only with the frame and the view, so they are drawn once
// into an image and a drag repaints just that image and the boxes.
void PlotUV::DrawDots()
{
    m_dots = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_dots.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&m_dots);
        painter.fillRect(PlotArea(), Background);
        DrawAxes(painter);
    }
    // Shown apart, the pixels outside the circle are drawn first, faded, so
    // that none hides a pixel inside that has the same U and V.
    const bool apart = m_insideApart && m_inside.size() == static_cast<std::size_t>(FrameWidth) * FrameHeight;
    if (apart)
        DrawDotsOf(false);
    DrawDotsOf(true);
    update();
}

// The middle lines at 128, and U and V values along the bottom and the left.
void PlotUV::DrawAxes(QPainter& painter) const
{
    const PlotScale scale = Scale();
    const QRect area = scale.Area();
    const int middle = ValueCount / 2;
    painter.setPen(AxisColour);
    if (scale.ScreenX(middle) > area.left() && scale.ScreenX(middle) < area.right())
        painter.drawLine(scale.ScreenX(middle), area.top(), scale.ScreenX(middle), area.bottom());
    if (scale.ScreenY(middle) > area.top() && scale.ScreenY(middle) < area.bottom())
        painter.drawLine(area.left(), scale.ScreenY(middle), area.right(), scale.ScreenY(middle));
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = LabelStep(m_span);
    const QFontMetrics metrics = fontMetrics();
    for (int value = (m_first.x() + step - 1) / step * step; value <= m_first.x() + m_span; value += step) {
        const int x = scale.ScreenX(value);
        painter.drawLine(x, area.bottom() + 1, x, area.bottom() + TickLength);
        const QString text = QString::number(value);
        painter.drawText(x - metrics.horizontalAdvance(text) / 2, area.bottom() + TickLength + metrics.ascent(), text);
    }
    for (int value = (m_first.y() + step - 1) / step * step; value <= m_first.y() + m_span; value += step) {
        const int y = scale.ScreenY(value);
        painter.drawLine(area.left() - TickLength, y, area.left() - 1, y);
        const QString text = QString::number(value);
        painter.drawText(area.left() - TickLength - 1 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2,
                         text);
    }
    painter.drawText(area.right() - metrics.horizontalAdvance(QStringLiteral("U")) - 2, area.bottom() - 2,
                     QStringLiteral("U"));
    painter.drawText(area.left() + 2, area.top() + metrics.ascent(), QStringLiteral("V"));
}

void PlotUV::PaintBoxes(QPainter& painter, const ColourRules& rules, bool proposal) const
{
    const PlotScale scale = Scale();
    for (std::size_t box = 0; box < rules.Boxes.size(); ++box) {
        const bool selected = !proposal && static_cast<int>(box) == m_selected;
        QPen pen(proposal ? ProposalColour : selected ? SelectedColour : BoxColour, selected || proposal ? 2 : 1);
        if (proposal)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        const QRect rect = scale.BoxRect(rules.Boxes[box]);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Each label goes where it reads best (a proposal's inside its box's foot, a
// rule's inside its box's head), or failing that a line lower or higher,
// then two, up to a few lines away, wherever it stays in the square and
// clear of the labels placed before it.
void PlotUV::PlaceLabels(std::vector<BoxLabel>& placed, const ColourRules& rules, bool proposal) const
{
    constexpr int MostLinesAway = 6;
    const PlotScale scale = Scale();
    const QFontMetrics metrics(font());
    const QRect area = PlotArea();
    for (std::size_t box = 0; box < rules.Boxes.size(); ++box) {
        const QString text = proposal ? tr("fit %1").arg(box + 1) : QString::number(box + 1);
        const QRect rect = scale.BoxRect(rules.Boxes[box]);
        const QPoint baseline = proposal ? rect.bottomLeft() + QPoint(3, -4) : rect.topLeft() + QPoint(3, 12);
        const QRect preferred(baseline - QPoint(0, metrics.ascent()),
                              QSize(metrics.horizontalAdvance(text), metrics.height()));
        for (int away = 0; away <= MostLinesAway; ++away) {
            const auto free = [&](const QRect& candidate) {
                return area.contains(candidate) &&
                       std::none_of(placed.begin(), placed.end(),
                                    [&](const BoxLabel& label) { return label.place.intersects(candidate); });
            };
            const QRect lower = preferred.translated(0, away * metrics.height());
            const QRect higher = preferred.translated(0, -away * metrics.height());
            if (free(lower) || free(higher)) {
                placed.push_back({text, free(lower) ? lower : higher, proposal, static_cast<int>(box)});
                break;
            }
        }
    }
}

std::vector<PlotUV::BoxLabel> PlotUV::BoxLabels() const
{
    std::vector<BoxLabel> placed;
    if (m_proposal)
        PlaceLabels(placed, *m_proposal, true);
    PlaceLabels(placed, m_rules, false);
    return placed;
}

void PlotUV::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_dots);
    painter.setClipRect(PlotArea());
    painter.setBrush(Qt::NoBrush);
    if (m_proposal)
        PaintBoxes(painter, *m_proposal, true);
    PaintBoxes(painter, m_rules, false);
    const QFontMetrics metrics(font());
    for (const BoxLabel& label : BoxLabels()) {
        painter.setPen(label.proposal                 ? ProposalColour
                       : label.box == m_selected ? SelectedColour
                                                 : BoxColour);
        painter.drawText(label.place.left(), label.place.top() + metrics.ascent(), label.text);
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
    const PlotScale scale = Scale();
    const int u = scale.NearestU(position.x());
    const int v = scale.NearestV(position.y());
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
            Q_EMIT BoxSelected(m_selected);
        }
        update();
        return;
    }
    for (int box = static_cast<int>(m_rules.Boxes.size()) - 1; box >= 0; --box) {
        if (Scale().BoxRect(m_rules.Boxes[static_cast<std::size_t>(box)]).contains(position)) {
            m_selected = box;
            Q_EMIT BoxSelected(box);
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
    Q_EMIT BoxChanged(m_drag->box, changed);
}

void PlotUV::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_drag)
        return;
    m_drag.reset();
    Q_EMIT DragEnded();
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
