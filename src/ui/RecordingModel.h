#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include "FrameList.h"
#include "ListedRow.h"
#include "ScanFrames.h"
#include "ScanSummary.h"

// A row's mark in rising seriousness, the core's order (ScanMark): where a
// strip has fewer pixels than frames, the most serious among a pixel's frames
// is the one drawn.
enum class RowMark { Pending, BothEmpty, Agree, Differ, Spurious, Missed, Unreadable };

// The colour of a verdict, the same in the list, on the timeline and in a report.
QColor RowMarkColour(RowMark mark);

// Whether the rules and the stored circle disagree on the frame, or it could
// not be read: what "Disagreements only" keeps.
bool IsDisagreement(RowMark mark);

// The frames of the working folder, one row each, with the verdict of the
// latest scan beside them. The rows stay while verdicts come and go, so a
// selection survives a rescan.
class RecordingModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FrameColumn, VerdictColumn, StoredColumn, CogColumn, ColumnCount };

    explicit RecordingModel(QObject* parent = nullptr);

    // Replaces the frames; every verdict is pending.
    void SetFrames(std::vector<FrameSource> frames);
    const std::vector<FrameSource>& Frames() const { return m_frames; }
    // Sets the verdicts of the frames from `first` on, in order.
    void SetRows(std::size_t first, const std::vector<ListedRow>& rows);
    // Rows judged one by one as frames are recorded: a frame listed already
    // takes its new verdict, any other is added at the end.
    void AddRows(const std::vector<ScanRow>& rows);
    // Every verdict back to pending, for a scan about to start.
    void ClearRows();
    // The agreements of the verdicts there are, with the rules scanned and
    // with the device rules, counted as they come and go: a frame judged
    // again counts once.
    const ScanSummary& RulesAgreement() const { return m_rulesCounts; }
    const ScanSummary& DeviceAgreement() const { return m_deviceCounts; }
    RowMark MarkOf(int row) const;
    // Whether every row has its verdict (none is pending).
    bool AllJudged() const { return m_rulesCounts.frames == rowCount(); }

    // The text that names frame `row` in the main window's file field: its
    // file name between FrameNamePrefix and FrameNameSuffix, as typed
    // (leading zeros kept).
    QString NumberText(int row) const;
    // The row of the frame named by `typed`, or -1.
    int RowOfNumberText(const QString& typed) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString VerdictText(std::size_t row) const;
    void Place(std::size_t row, const ListedRow& scanned);
    void Count(const ListedRow& scanned, int sign);
    void Append(std::vector<ScanRow> added);
    int FindRow(int number, std::string_view typed) const;
    void IndexRow(int number, int row);

    std::vector<FrameSource> m_frames;
    std::vector<std::optional<ListedRow>> m_rows;
    // Each row's verdict, kept apart from the rows: the timeline reads every
    // one of thousands at each repaint.
    std::vector<RowMark> m_marks;
    // Each frame's number (FrameSource::number) with its row, ordered by
    // number: a Load looks its frame up among thousands, and the names that
    // share a number (kalun7.bin, kalun07.bin) are told apart by their text.
    // Eight bytes a frame, with no text kept.
    std::vector<std::pair<int, int>> m_rowsByNumber;
    // Only frames, errors and verdicts, what an agreement is made of, each
    // row (each frame) counted once as every tally counts (CountFrame), its
    // latest verdict in place of the one before, as FrameTally does by file.
    ScanSummary m_rulesCounts;
    ScanSummary m_deviceCounts;
};

// The agreement over a scanned recording, e.g. "87.5 % (70 of 80 frames)".
QString AgreementText(const ScanSummary& summary);
