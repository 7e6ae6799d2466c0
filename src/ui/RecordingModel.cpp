#include "RecordingModel.h"

#include <algorithm>
#include <string_view>

#include "FrameName.h"
#include "NumberText.h"
#include "ScanMark.h"
#include "ShownText.h"
#include "VerdictColour.h"

namespace {

// The window's marks rise in the core's order of seriousness
// (MarksBySeriousness runs from the most serious down), Pending below them all.
constexpr RowMark RowMarkOf(int mark)
{
    for (std::size_t at = 0; at < MarksBySeriousness.size(); ++at)
        if (MarksBySeriousness[at] == mark)
            return static_cast<RowMark>(MarksBySeriousness.size() - at);
    return RowMark::Pending;
}
static_assert(RowMarkOf(ErrorMark) == RowMark::Unreadable);
static_assert(RowMarkOf(static_cast<int>(Verdict::Missed)) == RowMark::Missed);
static_assert(RowMarkOf(static_cast<int>(Verdict::Spurious)) == RowMark::Spurious);
static_assert(RowMarkOf(static_cast<int>(Verdict::Differ)) == RowMark::Differ);
static_assert(RowMarkOf(static_cast<int>(Verdict::Agree)) == RowMark::Agree);
static_assert(RowMarkOf(static_cast<int>(Verdict::BothEmpty)) == RowMark::BothEmpty);

void CountVerdict(ScanSummary& counts, bool readable, Verdict verdict, int sign)
{
    counts.frames += sign;
    if (readable)
        counts.verdicts[static_cast<std::size_t>(verdict)] += sign;
    else
        counts.errors += sign;
}

}  // namespace

// The folder listing only gives frame names, so the text between prefix and
// suffix of the file name is the number as typed.
RecordingModel::RecordingModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordingModel::SetFrames(std::vector<FrameSource> frames)
{
    beginResetModel();
    m_frames = std::move(frames);
    m_rows.assign(m_frames.size(), std::nullopt);
    m_marks.assign(m_frames.size(), RowMark::Pending);
    m_rulesCounts = {};
    m_deviceCounts = {};
    m_numberTexts.clear();
    m_rowOfNumberText.clear();
    // Sized once: a folder of thousands of frames otherwise regrows both many times.
    m_numberTexts.reserve(m_frames.size());
    m_rowOfNumberText.reserve(static_cast<qsizetype>(m_frames.size()));
    for (const FrameSource& frame : m_frames) {
        QString number = FrameNumberText(frame.path);
        m_rowOfNumberText.insert(number, static_cast<int>(m_numberTexts.size()));
        m_numberTexts.push_back(std::move(number));
    }
    endResetModel();
}

void RecordingModel::SetRows(std::size_t first, const std::vector<ListedRow>& rows)
{
    if (rows.empty() || first >= m_rows.size())
        return;
    const std::size_t count = std::min(rows.size(), m_rows.size() - first);
    for (std::size_t row = 0; row < count; ++row)
        Place(first + row, rows[row]);
    Q_EMIT dataChanged(index(static_cast<int>(first), VerdictColumn),
                     index(static_cast<int>(first + count - 1), CogColumn));
}

void RecordingModel::ClearRows()
{
    if (m_rows.empty())
        return;
    std::fill(m_rows.begin(), m_rows.end(), std::nullopt);
    std::fill(m_marks.begin(), m_marks.end(), RowMark::Pending);
    m_rulesCounts = {};
    m_deviceCounts = {};
    Q_EMIT dataChanged(index(0, VerdictColumn), index(rowCount() - 1, CogColumn));
}

void RecordingModel::AddRows(const std::vector<ScanRow>& rows)
{
    const std::size_t listed = m_frames.size();
    std::vector<ScanRow> added;
    std::vector<QString> addedNumbers;  // shared with the lookup's keys: one text a row
    std::size_t firstChanged = listed;
    std::size_t lastChanged = 0;
    for (const ScanRow& row : rows) {
        const QString number = FrameNumberText(row.file);
        const int found = m_rowOfNumberText.value(number, -1);
        const auto at = static_cast<std::size_t>(found);
        if (found < 0) {
            m_rowOfNumberText.insert(number, static_cast<int>(listed + added.size()));
            added.push_back(row);
            addedNumbers.push_back(number);
        } else if (at >= listed) {
            added[at - listed] = row;
        } else {
            Place(at, ListedRowOf(row));
            firstChanged = std::min(firstChanged, at);
            lastChanged = std::max(lastChanged, at);
        }
    }
    if (firstChanged < listed)
        Q_EMIT dataChanged(index(static_cast<int>(firstChanged), VerdictColumn),
                         index(static_cast<int>(lastChanged), CogColumn));
    Append(std::move(added), std::move(addedNumbers));
}

// New frames at the end, in one insertion: a view repaints once per batch.
void RecordingModel::Append(std::vector<ScanRow> added, std::vector<QString> numbers)
{
    if (added.empty())
        return;
    const auto first = static_cast<int>(m_frames.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (std::size_t at = 0; at < added.size(); ++at) {
        ScanRow& row = added[at];
        const ListedRow listed = ListedRowOf(row);
        m_frames.push_back(FrameSource{std::move(row.file), row.number, {}});
        m_numberTexts.push_back(std::move(numbers[at]));
        m_rows.emplace_back();
        m_marks.push_back(RowMark::Pending);
        Place(m_rows.size() - 1, listed);
    }
    endInsertRows();
}

// The row's verdict replaces the one before it, in the list and in the counts.
void RecordingModel::Place(std::size_t row, const ListedRow& scanned)
{
    if (m_rows[row])
        Count(*m_rows[row], -1);
    m_rows[row] = scanned;
    m_marks[row] = RowMarkOf(scanned.mark);
    Count(scanned, 1);
}

void RecordingModel::Count(const ListedRow& scanned, int sign)
{
    CountVerdict(m_rulesCounts, scanned.readable, scanned.verdict, sign);
    CountVerdict(m_deviceCounts, scanned.readable, scanned.deviceVerdict, sign);
}

RowMark RecordingModel::MarkOf(int row) const
{
    return m_marks[static_cast<std::size_t>(row)];
}

QString RecordingModel::NumberText(int row) const
{
    return m_numberTexts.at(static_cast<std::size_t>(row));
}

int RecordingModel::RowOfNumberText(const QString& typed) const
{
    return m_rowOfNumberText.value(typed, -1);
}

int RecordingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_frames.size());
}

int RecordingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString RecordingModel::VerdictText(std::size_t row) const
{
    const std::optional<ListedRow>& scanned = m_rows[row];
    if (!scanned)
        return {};
    return ShownText(MarkName(scanned->mark));
}

QVariant RecordingModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == Qt::DecorationRole && index.column() == VerdictColumn)
        return RowMarkColour(MarkOf(index.row()));
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const std::optional<ListedRow>& scanned = m_rows[row];
    switch (index.column()) {
        case FrameColumn:
            return m_frames[row].number;
        case VerdictColumn:
            return VerdictText(row);
        case StoredColumn:
            return scanned && scanned->readable ? CircleText(scanned->stored) : QString();
        case CogColumn:
            return scanned && scanned->readable ? CircleText(scanned->cog) : QString();
        default:
            return {};
    }
}

QVariant RecordingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case FrameColumn:
            return tr("Frame");
        case VerdictColumn:
            return tr("Verdict");
        case StoredColumn:
            return tr("Stored");
        case CogColumn:
            return tr("Cog");
        default:
            return {};
    }
}

// Agreement in green, the kinds of disagreement from amber to red by how much
// they cost, a frame that could not be read in black; light enough greys for
// what has no circle or no verdict yet that the faults stand out.
QColor RowMarkColour(RowMark mark)
{
    const auto colour = [](Rgb c) { return QColor(c.Red, c.Green, c.Blue); };
    switch (mark) {
        case RowMark::Pending:
            return colour(PendingColour);
        case RowMark::BothEmpty:
            return colour(VerdictColour(Verdict::BothEmpty));
        case RowMark::Agree:
            return colour(VerdictColour(Verdict::Agree));
        case RowMark::Differ:
            return colour(VerdictColour(Verdict::Differ));
        case RowMark::Spurious:
            return colour(VerdictColour(Verdict::Spurious));
        case RowMark::Missed:
            return colour(VerdictColour(Verdict::Missed));
        case RowMark::Unreadable:
            return colour(UnreadableColour);
    }
    return {};
}

bool IsDisagreement(RowMark mark)
{
    switch (mark) {
        case RowMark::Differ:
        case RowMark::Spurious:
        case RowMark::Missed:
        case RowMark::Unreadable:
            return true;
        case RowMark::Pending:
        case RowMark::BothEmpty:
        case RowMark::Agree:
            break;
    }
    return false;
}

QString AgreementText(const ScanSummary& summary)
{
    const std::optional<double> rate = summary.AgreementRate();
    if (!rate)
        return QObject::tr("no frames read");
    const int agreeing = summary.Count(Verdict::Agree) + summary.Count(Verdict::BothEmpty);
    return QObject::tr("%1 (%2 of %3 frames)")
        .arg(QString::fromStdString(PercentText(*rate)))
        .arg(agreeing)
        .arg(summary.Readable());
}
