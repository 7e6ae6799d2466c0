#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "ColourRules.h"
#include "FrameData.h"

// The frame's pixels as dots at (U, V), U growing to the right and V upward,
// each in the colour it is shown in, under the boxes of the colour rules.
// Dragging a box's edge or corner moves that bound; a click inside a box
// selects it. Pixels inside a circle can be shown apart: the others fade.
class PlotUV : public QWidget {
    Q_OBJECT

public:
    static constexpr int PixelsPerValue = 2;
    static constexpr int PlotSide = 256 * PixelsPerValue;
    static constexpr int GrabDistance = 4;  // screen pixels around an edge that grab it

    explicit PlotUV(QWidget* parent = nullptr);

    // The frame and its converted picture (top row first); `inside` marks the
    // pixels inside the stored circle, row-major, or is empty.
    void SetFrame(const FrameData& frame, const QImage& picture, std::vector<std::uint8_t> inside);
    void SetRules(const ColourRules& rules);
    void SetSelectedBox(int box);
    int SelectedBox() const { return m_selected; }
    void SetShowInsideApart(bool apart);

    // The screen position of the corner between values (u, v) and (u + 1, v + 1)'s
    // lower left, i.e. where a box with U.Low = u and V.Low = v has its lower left corner.
    static QPoint LowCorner(int u, int v);
    // The screen position of the upper right corner of a box ending at (u, v).
    static QPoint HighCorner(int u, int v);

signals:
    void BoxSelected(int box);
    // A drag changed box `box` to `changed`.
    void BoxChanged(int box, const ColourBox& changed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Which bounds of a box a drag moves.
    struct Grip {
        int box = -1;
        bool uLow = false, uHigh = false, vLow = false, vHigh = false;
        bool Any() const { return uLow || uHigh || vLow || vHigh; }
    };

    void DrawDots();
    void DrawDotsOf(bool inside);
    QRect BoxRect(const ColourBox& box) const;
    Grip GripAt(QPoint position) const;
    Grip GripOfBox(int box, QPoint position) const;
    ColourBox Dragged(ColourBox box, QPoint position) const;
    void UpdateCursor(QPoint position);

    FrameData m_frame{};
    QImage m_picture;
    std::vector<std::uint8_t> m_inside;
    bool m_insideApart = false;
    QImage m_dots;
    ColourRules m_rules;
    int m_selected = 0;
    std::optional<Grip> m_drag;
};
