#include "PlotTimeline.h"

#include <algorithm>
#include <cstdint>

#include <QMouseEvent>
#include <QPainter>

#include "RecordingModel.h"

namespace {

// The frame shown is a tab in a band above the verdicts, so its own verdict
// stays in sight.
inline constexpr int MarkBandHeight = 4;
inline constexpr int StripHeight = MarkBandHeight + 10;
inline constexpr int MinimumStripWidth = 60;
inline constexpr int CurrentMarkWidth = 5;  // wide enough to find among 10,000 frames
const QColor CurrentMarkColour(0x10, 0x30, 0xb0);

// The rows column `x` of a strip `width` wide stands for: the first is
// x * rows / width, so every column has at least one and every row a column.
struct RowRange {
    int first;
    int end;
};

RowRange RowsOfColumn(int x, int width, int rows)
{
    const auto first = static_cast<int>(std::int64_t{x} * rows / width);
    const auto end = static_cast<int>(std::int64_t{x + 1} * rows / width);
    return {first, std::max(first + 1, end)};
}

}  // namespace

PlotTimeline::PlotTimeline(const RecordingModel& recording, QWidget* parent) : QWidget(parent), m_recording(recording)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&recording, &QAbstractItemModel::dataChanged, this, &PlotTimeline::MarkStale);
    connect(&recording, &QAbstractItemModel::modelReset, this, &PlotTimeline::MarkStale);
    connect(&recording, &QAbstractItemModel::rowsInserted, this, &PlotTimeline::MarkStale);
}

void PlotTimeline::SetCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    update();
}

QSize PlotTimeline::sizeHint() const
{
    return {MinimumStripWidth * 4, StripHeight};
}

QSize PlotTimeline::minimumSizeHint() const
{
    return {MinimumStripWidth, StripHeight};
}

void PlotTimeline::MarkStale()
{
    m_stale = true;
    update();
}

// Column by column, the most serious verdict among the column's frames.
void PlotTimeline::DrawStrip()
{
    const int width = std::max(1, this->width());
    const int rows = m_recording.rowCount();
    m_strip = QImage(width, 1, QImage::Format_RGB32);
    m_strip.fill(RowMarkColour(RowMark::Pending));
    for (int x = 0; rows > 0 && x < width; ++x) {
        const RowRange range = RowsOfColumn(x, width, rows);
        RowMark worst = RowMark::Pending;
        for (int row = range.first; row < range.end; ++row)
            worst = std::max(worst, m_recording.MarkOf(row));
        m_strip.setPixelColor(x, 0, RowMarkColour(worst));
    }
    m_stale = false;
}

void PlotTimeline::paintEvent(QPaintEvent*)
{
    if (m_stale || m_strip.width() != std::max(1, width()))
        DrawStrip();
    QPainter painter(this);
    painter.fillRect(0, 0, width(), MarkBandHeight, palette().window());
    painter.drawImage(QRect(0, MarkBandHeight, width(), height() - MarkBandHeight), m_strip);
    const int rows = m_recording.rowCount();
    if (m_currentRow < 0 || m_currentRow >= rows)
        return;
    // The columns that show the current row: one where frames outnumber
    // pixels, several where pixels outnumber frames.
    const int first = static_cast<int>((std::int64_t{m_currentRow} * width() + rows - 1) / rows);
    const int end = static_cast<int>((std::int64_t{m_currentRow + 1} * width() + rows - 1) / rows);
    const int markWidth = std::max(CurrentMarkWidth, end - first);
    const int left = std::clamp((first + end) / 2 - markWidth / 2, 0, std::max(0, width() - markWidth));
    painter.fillRect(left, 0, markWidth, MarkBandHeight, CurrentMarkColour);
}

int PlotTimeline::RowAt(int x) const
{
    const int width = std::max(1, this->width());
    return RowsOfColumn(std::clamp(x, 0, width - 1), width, m_recording.rowCount()).first;
}

void PlotTimeline::ChooseRowAt(int x)
{
    if (m_recording.rowCount() == 0)
        return;
    const int row = RowAt(x);
    if (row == m_lastChosen)
        return;
    m_lastChosen = row;
    Q_EMIT RowChosen(row);
}

void PlotTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_lastChosen = -1;
    ChooseRowAt(event->position().toPoint().x());
}

void PlotTimeline::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    ChooseRowAt(event->position().toPoint().x());
}
