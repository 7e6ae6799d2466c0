#pragma once

#include <QImage>
#include <QWidget>

class RecordingModel;

// The recording's verdicts as a thin strip, the first frame on the left: one
// mark per frame coloured by its verdict under the rules being edited, and
// the frame shown marked. Where frames outnumber pixels, a pixel column shows
// the most serious verdict among its frames, so one miss among thousands
// still shows. Pressing or dragging on it is the person choosing a frame.
class PlotTimeline : public QWidget {
    Q_OBJECT

public:
    explicit PlotTimeline(const RecordingModel& recording, QWidget* parent = nullptr);

    // Marks frame `row` of the recording as the one shown; -1 for none.
    void SetCurrentRow(int row);
    int CurrentRow() const { return m_currentRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The person pressed or dragged onto frame `row` of the recording.
    void RowChosen(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Rows arrive in thousands of small batches; each only marks the strip
    // stale, and the next paint, one per turn of the event loop at most,
    // draws it again.
    void MarkStale();
    void DrawStrip();
    int RowAt(int x) const;
    void ChooseRowAt(int x);

    const RecordingModel& m_recording;
    QImage m_strip;  // one pixel high, as wide as the widget
    bool m_stale = true;
    int m_currentRow = -1;
    int m_lastChosen = -1;  // during one press and drag, so each frame is chosen once
};
