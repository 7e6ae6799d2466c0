#pragma once

#include <QFrame>
#include <QImage>
#include <QPointF>

#include "PictureSurface.h"

class QMouseEvent;
class QPaintEvent;

// A picture of the window: a sunken border around a drawing area of exactly
// width x height pixels, shown from the persistent image the core draws into.
// On a scaled display every image pixel is enlarged without smoothing, so the
// frame's pixels stay sharp.
class QtPictureSurface : public QFrame, public PictureSurface {
    Q_OBJECT

public:
    static constexpr int BorderWidth = 2;

    QtPictureSurface(int width, int height, QWidget* parent = nullptr);

    void Repaint() override;

Q_SIGNALS:
    // The pointer moved; `position` is in drawing-area pixels (top-left of the
    // drawing area is 0, 0) and may be fractional or lie outside the area.
    void MouseMoved(QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The persistent image as a QImage over the same bytes, without a copy.
    QImage PersistentImage() const;
};
