/*
 * Paints a light map as a coloured grid with three marks over it and turns pointer positions back
 * into lights of that grid. The setters store what they are given and ask for a repaint, so
 * drawing happens in the paint event, which first rebuilds a small cached image if the map has
 * changed. One mapping takes a light to a point for the marks, another takes a point to a cell for
 * tooltips and clicks. Both read the map's grid unguarded, so their callers check first that there
 * is a map.
 */
#include "LightMapView.h"

#include <algorithm>
#include <cmath>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "NumberText.h"

namespace {

constexpr int MapSide = 160;
constexpr int SmallestMapSide = 96;
constexpr int OwnLightRadius = 4;
constexpr int ShownLightArm = 4;

// Red at 0 through yellow at a half to green at 1.
QColor AgreementColour(double agreement)
{
    // A third of the hue circle is green, so an agreement of 0.5 gives hue 1/6, yellow. The clamp
    // keeps the hue within that third.
    const double clamped = std::clamp(agreement, 0.0, 1.0);
    return QColor::fromHsvF(static_cast<float>(clamped / 3), 0.85F, 0.9F);
}

// Where `value` lies from `low` to `high`, 0 to 1; the middle when they meet.
double Fraction(double value, double low, double high)
{
    // An axis with a single value has equal ends, and dividing by their difference would be a
    // division by zero.
    return high == low ? 0.5 : (value - low) / (high - low);
}

}  // namespace

LightMapView::LightMapView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void LightMapView::SetMap(std::optional<LightMap> map)
{
    m_map = std::move(map);
    m_stale = true;
    update();
}

void LightMapView::SetFittedRange(std::optional<LightRange> range)
{
    m_fittedRange = range;
    // The cached cells stay valid, since the marks are painted over them afresh each time.
    update();
}

void LightMapView::SetShownLight(LightChange light)
{
    m_shown = light;
    update();
}

QSize LightMapView::sizeHint() const
{
    return {MapSide, MapSide};
}

QSize LightMapView::minimumSizeHint() const
{
    return {SmallestMapSide, SmallestMapSide};
}

// The cells fill the widget but for a pixel of frame.
QRectF LightMapView::Plot() const
{
    return QRectF(rect()).adjusted(1, 1, -1, -1);
}

// Gains on a log scale across, tints upwards; cells are centred on their light.
QPointF LightMapView::PointOf(LightChange light) const
{
    const LightGrid& grid = m_map->grid;
    const QRectF plot = Plot();
    const double cellWidth = plot.width() / static_cast<double>(grid.gains);
    const double cellHeight = plot.height() / static_cast<double>(grid.tints);
    // Logarithms give halving and doubling the same distance: from 0.25 to 4, a gain of 1 lies at
    // 0.5, the middle.
    const double across = Fraction(std::log(light.gain), std::log(grid.gainLow), std::log(grid.gainHigh));
    const double up = Fraction(light.tint, grid.tintLow, grid.tintHigh);
    // Half a cell is kept free at either end, so fractions 0 and 1 fall on the centres of the
    // outermost cells, not on the plot's edge.
    return {plot.left() + cellWidth / 2 + across * (plot.width() - cellWidth),
            plot.bottom() - cellHeight / 2 - up * (plot.height() - cellHeight)};
}

QPoint LightMapView::CellCentre(std::size_t gain, std::size_t tint) const
{
    if (!m_map)
        return rect().center();
    return PointOf(GridLight(m_map->grid, gain, tint)).toPoint();
}

void LightMapView::DrawCells()
{
    m_stale = false;
    if (!m_map) {
        m_cells = QImage();
        return;
    }
    const LightGrid& grid = m_map->grid;
    m_cells = QImage(static_cast<int>(grid.gains), static_cast<int>(grid.tints), QImage::Format_RGB32);
    // Image rows run downwards, so the tint index is flipped: of 5 tints, tint 0 goes to row 4.
    // The loops set every pixel, which matters because a new QImage starts uninitialised.
    for (std::size_t tint = 0; tint < grid.tints; ++tint)
        for (std::size_t gain = 0; gain < grid.gains; ++gain)
            m_cells.setPixelColor(static_cast<int>(gain), static_cast<int>(grid.tints - 1 - tint),
                                  AgreementColour(m_map->Agreement(0, gain, tint)));
}

void LightMapView::paintEvent(QPaintEvent* /*event*/)
{
    if (m_stale)
        DrawCells();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_map)
        return;
    // Stretched without smooth scaling, so each pixel becomes a block of one colour.
    painter.drawImage(Plot(), m_cells);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_fittedRange) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        // The high tint goes with the first corner because y grows downwards, which makes this the
        // top left.
        painter.drawRect(QRectF(PointOf({m_fittedRange->gainLow, m_fittedRange->tintHigh}),
                                PointOf({m_fittedRange->gainHigh, m_fittedRange->tintLow})));
    }
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(PointOf(LightChange{}), OwnLightRadius, OwnLightRadius);
    const QPointF shown = PointOf(m_shown);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(shown - QPointF(ShownLightArm, ShownLightArm), shown + QPointF(ShownLightArm, ShownLightArm));
    painter.drawLine(shown - QPointF(ShownLightArm, -ShownLightArm), shown + QPointF(ShownLightArm, -ShownLightArm));
}

// The cell under `at`: the nearest light of the grid on each axis.
LightMapView::Cell LightMapView::CellAt(QPointF at) const
{
    const LightGrid& grid = m_map->grid;
    const QRectF plot = Plot();
    const auto cellOf = [](double offset, double length, std::size_t cells) {
        const auto cell = static_cast<long long>(std::floor(offset / length * static_cast<double>(cells)));
        // The right edge itself gives one cell too many (offset 158 of 158 with 9 cells gives 9,
        // clamped to 8), and the widget's border can give -1, which must be clamped while still
        // signed.
        return static_cast<std::size_t>(std::clamp<long long>(cell, 0, static_cast<long long>(cells) - 1));
    };
    return {cellOf(at.x() - plot.left(), plot.width(), grid.gains),
            grid.tints - 1 - cellOf(at.y() - plot.top(), plot.height(), grid.tints)};
}

// Over a map, the tooltip leads with the cell's own figure, "gain 0.5,
// tint 0.1: 62.0%", which the colours only hint at, over the widget's own.
bool LightMapView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !m_map)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Cell cell = CellAt(help->pos());
    const LightChange light = GridLight(m_map->grid, cell.gain, cell.tint);
    const QString figure = tr("gain %1, tint %2: %3")
                               .arg(QString::number(light.gain, 'g', 2), QString::number(light.tint, 'g', 2),
                                    QString::fromStdString(PercentText(m_map->Agreement(0, cell.gain, cell.tint))));
    QToolTip::showText(help->globalPos(), figure + QLatin1Char('\n') + toolTip(), this);
    return true;
}

void LightMapView::mousePressEvent(QMouseEvent* event)
{
    if (!m_map || event->button() != Qt::LeftButton)
        return;
    const Cell cell = CellAt(event->position());
    // The cross does not move here; it follows only when SetShownLight is called.
    Q_EMIT LightChosen(GridLight(m_map->grid, cell.gain, cell.tint));
}
