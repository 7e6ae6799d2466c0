#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QWidget>

#include "ColourRules.h"
#include "FrameData.h"
#include "PlotScale.h"

// The frame's pixels as dots at (U, V), U growing to the right and V upward,
// each in the colour it is shown in, under the boxes of the colour rules,
// with U and V values along the axes. Dragging a box's edge or corner moves
// that bound; a click inside a box selects it. Pixels inside a circle can be
// shown apart: the others fade. The plot shrinks with its room, keeping
// square cells, and can zoom to the values the frame's pixels take. Fitted
// rules waiting for the person's answer are drawn apart, dashed.
class PlotUV : public QWidget {
    Q_OBJECT

public:
    static constexpr int ValueCount = PlotScale::ValueCount;
    static constexpr int LargestSide = 2 * ValueCount;  // two screen pixels per value at most
    static constexpr int SmallestSide = 200;
    static constexpr int GrabDistance = 4;  // screen pixels around an edge that grab it

    explicit PlotUV(QWidget* parent = nullptr);

    // The frame and its converted picture (top row first); `inside` marks the
    // pixels inside the stored circle, row-major, or is empty.
    void SetFrame(const FrameData& frame, const QImage& picture, std::vector<std::uint8_t> inside);
    void SetRules(const ColourRules& rules);
    void SetSelectedBox(int box);
    int SelectedBox() const { return m_selected; }
    void SetShowInsideApart(bool apart);
    // Shows the values the frame's pixels take, a little beyond, rather than all.
    void SetFitToData(bool fit);
    void SetProposal(const std::optional<ColourRules>& proposal);
    const std::optional<ColourRules>& Proposal() const { return m_proposal; }

    // The square the values are plotted in, in widget pixels.
    QRect PlotArea() const;
    // The first U and V shown, and how many values the square spans.
    QPoint FirstValues() const { return m_first; }
    int Span() const { return m_span; }
    // The widget position of the corner where a box with U.Low = u and
    // V.Low = v has its lower left corner.
    QPoint LowCorner(int u, int v) const;
    // The widget position of the upper right corner of a box ending at (u, v).
    QPoint HighCorner(int u, int v) const;

    // A box's number as the plot writes it, and where: the proposal's first,
    // then the rules'. No two overlap; a label with no free place near its
    // box is left out (its box is still drawn).
    struct BoxLabel {
        QString text;
        QRect place;  // in widget pixels
        bool proposal = false;
        int box = 0;
    };
    std::vector<BoxLabel> BoxLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void BoxSelected(int box);
    // A drag changed box `box` to `changed`.
    void BoxChanged(int box, const ColourBox& changed);
    // The button that dragged a box went up: the next change is another drag.
    void DragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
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

    PlotScale Scale() const;
    void ChooseView();
    void DrawDots();
    void DrawAxes(QPainter& painter) const;
    void DrawDotsOf(bool inside);
    void PaintBoxes(QPainter& painter, const ColourRules& rules, bool proposal) const;
    void PlaceLabels(std::vector<BoxLabel>& placed, const ColourRules& rules, bool proposal) const;
    Grip GripAt(QPoint position) const;
    Grip GripOfBox(int box, QPoint position) const;
    ColourBox Dragged(ColourBox box, QPoint position) const;
    void UpdateCursor(QPoint position);

    FrameData m_frame{};
    QImage m_picture;
    std::vector<std::uint8_t> m_inside;
    bool m_insideApart = false;
    bool m_fitToData = false;
    QPoint m_first{0, 0};
    int m_span = ValueCount;
    QImage m_dots;
    ColourRules m_rules;
    std::optional<ColourRules> m_proposal;
    int m_selected = 0;
    std::optional<Grip> m_drag;
    int m_leftMargin = 0;    // room for the V values
    int m_bottomMargin = 0;  // room for the U values
    int m_rightMargin = 0;   // room for half the last U value
    int m_topMargin = 0;     // room for half the last V value
};
