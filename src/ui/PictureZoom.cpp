#include "PictureZoom.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const QColor GridColour(128, 128, 128, 96);
const QColor MatchedColour(255, 0, 255, 110);  // MarkColour, see-through
const QColor StoredColour(0, 255, 0);
const QColor DetectedColour(255, 255, 0);
const QColor RunColour(0, 160, 255, 90);
const QColor DragColour(255, 255, 255);
constexpr int RunBandWidth = 4;  // screen pixels of the busy-run bands along the edges

// A pixel under the see-through grid colour: each channel weighted by the
// colour's alpha, rounded.
QRgb OverGrid(QRgb pixel)
{
    const int alpha = GridColour.alpha();
    const auto mix = [alpha](int under, int over) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
    return qRgb(mix(qRed(pixel), GridColour.red()), mix(qGreen(pixel), GridColour.green()),
                mix(qBlue(pixel), GridColour.blue()));
}

// One wheel notch, as most mice report it.
constexpr int WheelNotch = 120;

}  // namespace

PictureZoom::PictureZoom(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    m_picture = QImage(FrameWidth, FrameHeight, QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    RenderBase();
    RenderMatched();
}

void PictureZoom::SetPicture(const QImage& picture)
{
    m_picture = picture;
    RenderBase();
    update();
}

void PictureZoom::SetOverlays(ZoomOverlays overlays)
{
    m_overlays = std::move(overlays);
    RenderMatched();
    update();
}

// Drawn at the screen's own pixel density, so each frame pixel is a whole
// number of device pixels wherever it can be and the grid lines stay one
// device pixel wide.
void PictureZoom::RenderBase()
{
    const qreal ratio = devicePixelRatioF();
    m_base = QImage((QSizeF(sizeHint()) * ratio).toSize(), QImage::Format_RGB32);
    m_base.setDevicePixelRatio(ratio);
    // No frame yet: the view stays blank.
    m_base.fill(Qt::white);
    QPainter painter(&m_base);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), sizeHint()), m_picture);
    painter.end();
    if (m_zoom >= FirstZoomWithGrid)
        PaintGrid();
}

void PictureZoom::RenderMatched()
{
    m_matchedLayer = QImage(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    m_matchedLayer.fill(Qt::transparent);
    const auto& matched = m_overlays.matched;
    if (matched.size() != static_cast<std::size_t>(FrameWidth) * FrameHeight)
        return;
    const QRgb colour = qPremultiply(MatchedColour.rgba());
    for (int y = 0; y < FrameHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_matchedLayer.scanLine(y));
        for (int x = 0; x < FrameWidth; ++x)
            if (matched[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)] != 0)
                line[x] = colour;
    }
}

void PictureZoom::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    RenderBase();
    update();
    Q_EMIT ZoomChanged(m_zoom);
}

QSize PictureZoom::sizeHint() const
{
    return {FrameWidth * m_zoom, FrameHeight * m_zoom};
}

std::optional<QPoint> PictureZoom::PixelAt(QPoint position) const
{
    if (position.x() < 0 || position.y() < 0)
        return std::nullopt;
    const QPoint pixel(position.x() / m_zoom, position.y() / m_zoom);
    if (pixel.x() >= FrameWidth || pixel.y() >= FrameHeight)
        return std::nullopt;
    return pixel;
}

// Frame pixels to the widget rectangle that shows them.
QRect PictureZoom::PixelRect(QRect pixels) const
{
    return {pixels.x() * m_zoom, pixels.y() * m_zoom, pixels.width() * m_zoom, pixels.height() * m_zoom};
}

// Painting without SmoothPixmapTransform scales by nearest neighbour, on any
// device pixel ratio, so frame pixels stay square and sharp.
void PictureZoom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_base.devicePixelRatio() != devicePixelRatioF())
        RenderBase();
    painter.drawImage(QPoint(0, 0), m_base);
    if (m_overlays.showMatched)
        painter.drawImage(rect(), m_matchedLayer);
    if (m_overlays.showRuns)
        PaintRuns(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_overlays.showStored)
        PaintCircle(painter, m_overlays.stored, StoredColour);
    if (m_overlays.showDetected)
        PaintCircle(painter, m_overlays.detected, DetectedColour);
    PaintDrag(painter);
}

// The grid blended straight into the base's pixels, where a line crosses a
// device pixel: QPainter hands each large fill to its thread pool and waits
// for it, which on a busy machine made drawing the grid most of a Load.
void PictureZoom::PaintGrid()
{
    const qreal step = m_zoom * m_base.devicePixelRatio();
    std::vector<bool> onLine(static_cast<std::size_t>(std::max(m_base.width(), m_base.height())), false);
    for (int k = 1; k < std::max(FrameWidth, FrameHeight); ++k)
        if (const int at = qRound(k * step); at < static_cast<int>(onLine.size()))
            onLine[static_cast<std::size_t>(at)] = true;
    for (int y = 0; y < m_base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_base.scanLine(y));
        const bool lineRow = onLine[static_cast<std::size_t>(y)];
        for (int x = 0; x < m_base.width(); ++x)
            if (lineRow || onLine[static_cast<std::size_t>(x)])
                line[x] = OverGrid(line[x]);
    }
}

// A circle centred on the middle of its centre pixel; radius 0 draws nothing.
void PictureZoom::PaintCircle(QPainter& painter, const ZoomCircle& circle, const QColor& colour) const
{
    if (circle.r <= 0)
        return;
    const QPointF centre((circle.x + 0.5) * m_zoom, (circle.y + 0.5) * m_zoom);
    const double radius = static_cast<double>(circle.r) * m_zoom;
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

// The busy column run as a band along the top edge, the busy row run along the left.
void PictureZoom::PaintRuns(QPainter& painter) const
{
    const ZoomRun& columns = m_overlays.columns;
    const ZoomRun& rows = m_overlays.rows;
    const QRect columnPixels(columns.start, 0, columns.end - columns.start + 1, FrameHeight);
    const QRect rowPixels(0, rows.start, FrameWidth, rows.end - rows.start + 1);
    painter.fillRect(PixelRect(columnPixels), RunColour);
    painter.fillRect(PixelRect(rowPixels), RunColour);
    const QRect columnBand = PixelRect(columnPixels);
    const QRect rowBand = PixelRect(rowPixels);
    painter.fillRect(QRect(columnBand.x(), 0, columnBand.width(), RunBandWidth), RunColour.darker());
    painter.fillRect(QRect(0, rowBand.y(), RunBandWidth, rowBand.height()), RunColour.darker());
}

void PictureZoom::PaintDrag(QPainter& painter) const
{
    if (!m_dragStart)
        return;
    painter.setPen(QPen(DragColour, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(PixelRect(DragPixels()).adjusted(0, 0, -1, -1));
}

// The pixels between the drag's start and its current end, both included.
QRect PictureZoom::DragPixels() const
{
    const QPoint end(std::clamp(m_dragEnd.x(), 0, FrameWidth - 1), std::clamp(m_dragEnd.y(), 0, FrameHeight - 1));
    return QRect(*m_dragStart, end).normalized();
}

void PictureZoom::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / WheelNotch;
    if (notches != 0)
        SetZoom(m_zoom + notches);
    event->accept();
}

void PictureZoom::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            SetZoom(m_zoom + 1);
            return;
        case Qt::Key_Minus:
            SetZoom(m_zoom - 1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void PictureZoom::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto pixel = PixelAt(event->position().toPoint())) {
        m_dragStart = *pixel;
        m_dragEnd = *pixel;
    }
}

void PictureZoom::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_dragStart) {
        m_dragEnd = QPoint(position.x() / m_zoom, position.y() / m_zoom);
        update();
    }
    if (const auto pixel = PixelAt(position))
        Q_EMIT PixelHovered(*pixel);
}

// Released on the pixel it was pressed on, it is a click; anywhere else, a pick.
void PictureZoom::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragStart)
        return;
    const QPoint position = event->position().toPoint();
    m_dragEnd = QPoint(position.x() / m_zoom, position.y() / m_zoom);
    const QRect pixels = DragPixels();
    m_dragStart.reset();
    update();
    if (pixels.width() == 1 && pixels.height() == 1)
        Q_EMIT PixelClicked(pixels.topLeft());
    else
        Q_EMIT RectanglePicked(pixels);
}

ZoomArea::ZoomArea(PictureZoom* zoom, QWidget* parent) : QScrollArea(parent), m_zoom(zoom)
{
    setWidget(m_zoom);
    setAlignment(Qt::AlignCenter);
    const int frame = 2 * frameWidth();
    setMinimumSize(FrameWidth * PictureZoom::SmallestZoom + frame, FrameHeight * PictureZoom::SmallestZoom + frame);
}

QSize ZoomArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {FrameWidth * PictureZoom::StartZoom + frame, FrameHeight * PictureZoom::StartZoom + frame};
}

void ZoomArea::resizeEvent(QResizeEvent* event)
{
    const QSize room = maximumViewportSize();
    m_zoom->SetZoom(std::min(room.width() / FrameWidth, room.height() / FrameHeight));
    QScrollArea::resizeEvent(event);
}
