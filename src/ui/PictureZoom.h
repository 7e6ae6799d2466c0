#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include "FrameConstants.h"

// A circle in frame pixels, as the trailer stores it and the detector reports it.
struct ZoomCircle {
    int x = 0;
    int y = 0;
    int r = 0;
};

// First and last column (or row) of a busy run, inclusive.
struct ZoomRun {
    int start = 0;
    int end = 0;
};

// What the large view can draw over the frame; each layer is switched on and
// off by the window's check boxes.
struct ZoomOverlays {
    std::vector<std::uint8_t> matched;  // FrameWidth * FrameHeight, 1 where the detector matched
    ZoomCircle stored;
    ZoomCircle detected;
    ZoomRun columns;
    ZoomRun rows;
    bool showMatched = true;
    bool showStored = true;
    bool showDetected = true;
    bool showRuns = false;
};

// The frame enlarged 2x to 16x without smoothing, so every frame pixel is a
// sharp square, with a grid from 6x on and the detector's evidence on top.
// The wheel and the + and - keys zoom; the pointer reports the pixel under
// it, a click keeps a pixel, and a drag marks a rectangle of pixels.
class PictureZoom : public QWidget {
    Q_OBJECT

public:
    static constexpr int SmallestZoom = 2;
    static constexpr int LargestZoom = 16;
    static constexpr int FirstZoomWithGrid = 6;
    static constexpr int StartZoom = 6;

    explicit PictureZoom(QWidget* parent = nullptr);

    // The converted frame, top row first, FrameWidth x FrameHeight.
    void SetPicture(const QImage& picture);
    void SetOverlays(ZoomOverlays overlays);
    const ZoomOverlays& Overlays() const { return m_overlays; }

    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);

    // The frame pixel at a widget position, or nothing outside the frame.
    std::optional<QPoint> PixelAt(QPoint position) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void PixelHovered(QPoint pixel);
    void PixelClicked(QPoint pixel);
    // A drag ended; `pixels` holds every frame pixel the rectangle covered.
    void RectanglePicked(QRect pixels);
    void ZoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RenderBase();
    void RenderMatched();
    void PaintGrid();
    void PaintCircle(QPainter& painter, const ZoomCircle& circle, const QColor& colour) const;
    void PaintRuns(QPainter& painter) const;
    void PaintDrag(QPainter& painter) const;
    QRect PixelRect(QRect pixels) const;
    QRect DragPixels() const;

    QImage m_picture;
    // The enlarged frame with its grid, in device pixels, and the matches as
    // one see-through frame-sized layer: a drag on the plot redraws with two
    // image copies however many pixels match.
    QImage m_base;
    QImage m_matchedLayer;
    ZoomOverlays m_overlays;
    int m_zoom = StartZoom;
    std::optional<QPoint> m_dragStart;
    QPoint m_dragEnd;
};

// The large view's room: a scroll area whose view zooms to the largest zoom
// that fits whenever the room changes size; the wheel and keys zoom further,
// with scroll bars, until the next change.
class ZoomArea : public QScrollArea {
    Q_OBJECT

public:
    explicit ZoomArea(PictureZoom* zoom, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureZoom* m_zoom;
};
