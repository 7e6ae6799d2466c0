#pragma once

#include <QTableView>

// The recording's frames as a table whose current row moves for many
// reasons (a filter hiding it, the window following a Load, rows arriving);
// only a move the person made with the keyboard or the pointer is a choice.
class RecordingList : public QTableView {
    Q_OBJECT

public:
    explicit RecordingList(QWidget* parent = nullptr);

    // While the recording is followed, End and Ctrl+End ask for the newest
    // frame (LiveAsked) rather than the last row listed, which may lag it.
    void SetEndGoesLive(bool live) { m_endGoesLive = live; }

Q_SIGNALS:
    // The person made `current` (a row of the view's model) the current row.
    void RowChosen(const QModelIndex& current);
    // The person pressed End or Ctrl+End while the end is the live frame.
    void LiveAsked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool m_personMoving = false;
    bool m_endGoesLive = false;
};
