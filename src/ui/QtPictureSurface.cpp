/*
 * Draws the picture's bytes inside a sunken frame: Repaint only queues a paint, and paintEvent
 * wraps the bytes as they stand by then.
 */
#include "QtPictureSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

QtPictureSurface::QtPictureSurface(int width, int height, QWidget* parent)
    : QFrame(parent), PictureSurface(width, height)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // The border takes 2 pixels per side, so a picture 100 wide needs a widget 104 wide.
    resize(Width() + 2 * BorderWidth, Height() + 2 * BorderWidth);
}

void QtPictureSurface::Repaint()
{
    update();
}

void QtPictureSurface::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Nearest-neighbour: a scaled display must show the frame's own pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(contentsRect(), PersistentImage());
}

void QtPictureSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Over the border the result is negative: widget position (0, 0) gives (-2, -2).
    Q_EMIT MouseMoved(event->position() - QPointF(contentsRect().topLeft()));
    QFrame::mouseMoveEvent(event);
}

// The result borrows the bytes, so it must not outlive them.
QImage QtPictureSurface::PersistentImage() const
{
    // The persistent image is top-down B, G, R, 0xFF: Format_RGB32 exactly.
    return QImage(ImageBytes(), Width(), Height(), Width() * static_cast<qsizetype>(sizeof(PixelQuad)),
                  QImage::Format_RGB32);
}
