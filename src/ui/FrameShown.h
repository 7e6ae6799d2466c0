#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include "FrameData.h"
#include "PixelQuad.h"

// The frame "Inspect and tune" shows, shared by its panels: the frame the
// main window loaded, its number as typed there, and its converted image,
// converted once for every panel. Until the main window loads a frame there
// is none to show.
class FrameShown : public QObject {
    Q_OBJECT

public:
    explicit FrameShown(QObject* parent = nullptr);

    // Shows `frame`, loaded in the main window from the number typed as `typed`.
    void Set(const FrameData& frame, const QString& typed);

    const FrameData& Frame() const { return m_frame; }
    const PixelData& Pixels() const { return m_pixels; }
    // The image top row first, as the large view and the plot draw it.
    const QImage& Picture() const { return m_picture; }
    const QString& Typed() const { return m_typed; }
    // Whether a frame was loaded: before, the picture is empty and nothing is shown.
    bool Loaded() const { return m_loaded; }

Q_SIGNALS:
    void Changed();

private:
    FrameData m_frame{};
    PixelData m_pixels{};
    QImage m_picture;
    QString m_typed;
    bool m_loaded = false;
};
