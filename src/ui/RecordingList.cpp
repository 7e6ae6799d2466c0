/*
 * Tells a current-row change made by the person from one made by the program: the key and mouse
 * handlers raise m_personMoving around the base class's handling, and currentChanged, called
 * within it, emits RowChosen only while the flag is up.
 */
#include "RecordingList.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Marks the person's input for as long as the view handles it.
class PersonMoving {
public:
    explicit PersonMoving(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag rather than restoring its earlier value, so two of these must not nest on
    // one flag.
    ~PersonMoving() { m_flag = false; }
    PersonMoving(const PersonMoving&) = delete;
    PersonMoving& operator=(const PersonMoving&) = delete;

private:
    bool& m_flag;
};

}  // namespace

RecordingList::RecordingList(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void RecordingList::keyPressEvent(QKeyEvent* event)
{
    // Modifiers are not checked, so Ctrl+End matches too; returning early leaves the current row
    // unmoved.
    if (m_endGoesLive && event->key() == Qt::Key_End) {
        event->accept();
        Q_EMIT LiveAsked();
        return;
    }
    const PersonMoving moving(m_personMoving);
    QTableView::keyPressEvent(event);
}

void RecordingList::mousePressEvent(QMouseEvent* event)
{
    const PersonMoving moving(m_personMoving);
    QTableView::mousePressEvent(event);
}

void RecordingList::mouseMoveEvent(QMouseEvent* event)
{
    const PersonMoving moving(m_personMoving);
    QTableView::mouseMoveEvent(event);
}

void RecordingList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moving between cells of one row also arrives here, so RowChosen can repeat a row.
    if (m_personMoving && current.isValid())
        Q_EMIT RowChosen(current);
}
