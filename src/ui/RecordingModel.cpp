#include "RecordingModel.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The verdict's swatch in the list, one icon a mark made once. Handed a
// colour, the view would make a new picture of it at each paint, and Qt's
// picture cache would keep each one (up to its 10 MB limit) as rows scroll by.
// Never destroyed: views may paint until the program's very end.
const QIcon& RowMarkIcon(RowMark mark)
{
    static const auto* const icons = [] {
        auto* made = new std::array<QIcon, static_cast<std::size_t>(RowMark::Unreadable) + 1>;
        const int side = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        for (std::size_t at = 0; at < made->size(); ++at) {
            QPixmap swatch(side, side);
            swatch.fill(RowMarkColour(static_cast<RowMark>(at)));
            (*made)[at] = QIcon(swatch);
        }
        return made;
    }();
    return (*icons)[static_cast<std::size_t>(mark)];
}

// Makes room for `more` items, by a quarter at a time: a followed
// recording's list grows by a few rows at a time for hours, and doubling
// would keep up to as much room again unused.
template <typename Item>
void GrowFor(std::vector<Item>& items, std::size_t more)
{
    if (items.size() + more > items.capacity())
        items.reserve(std::max(items.size() + more, items.capacity() + items.capacity() / 4));
}

}  // namespace

RecordingModel::RecordingModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordingModel::SetFrames(std::vector<FrameSource> frames)
{
    beginResetModel();
    m_frames = std::move(frames);
    m_rows.assign(m_frames.size(), std::nullopt);
    m_marks.assign(m_frames.size(), RowMark::Pending);
    m_rulesCounts = {};
    m_deviceCounts = {};
    m_rowsByNumber.clear();
    m_rowsByNumber.reserve(m_frames.size());
    for (std::size_t row = 0; row < m_frames.size(); ++row)
        m_rowsByNumber.emplace_back(m_frames[row].number, static_cast<int>(row));
    // A folder's listing comes by number already; other lists are sorted once.
    std::stable_sort(m_rowsByNumber.begin(), m_rowsByNumber.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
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
    std::vector<ScanRow> added;
    std::unordered_map<std::string_view, std::size_t> addedAt;  // by number as typed, within this batch
    std::size_t firstChanged = m_frames.size();
    std::size_t lastChanged = 0;
    for (const ScanRow& row : rows) {
        const std::string_view typed = TypedFrameNumber(row.file);
        if (const int found = FindRow(row.number, typed); found >= 0) {
            const auto at = static_cast<std::size_t>(found);
            Place(at, ListedRowOf(row));
            firstChanged = std::min(firstChanged, at);
            lastChanged = std::max(lastChanged, at);
            continue;
        }
        const auto [at, isNew] = addedAt.try_emplace(typed, added.size());
        if (isNew)
            added.push_back(row);
        else
            added[at->second] = row;
    }
    if (firstChanged < m_frames.size())
        Q_EMIT dataChanged(index(static_cast<int>(firstChanged), VerdictColumn),
                           index(static_cast<int>(lastChanged), CogColumn));
    Append(std::move(added));
}

// New frames at the end, in one insertion: a view repaints once per batch.
void RecordingModel::Append(std::vector<ScanRow> added)
{
    if (added.empty())
        return;
    const auto first = static_cast<int>(m_frames.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    GrowFor(m_frames, added.size());
    GrowFor(m_rows, added.size());
    GrowFor(m_marks, added.size());
    GrowFor(m_rowsByNumber, added.size());
    for (ScanRow& row : added) {
        const ListedRow listed = ListedRowOf(row);
        IndexRow(row.number, static_cast<int>(m_frames.size()));
        m_frames.push_back(FrameSource{std::move(row.file), row.number, {}});
        m_rows.emplace_back();
        m_marks.push_back(RowMark::Pending);
        Place(m_rows.size() - 1, listed);
    }
    endInsertRows();
}

// The row of the frame numbered `number` whose name spells it `typed`, or -1.
int RecordingModel::FindRow(int number, std::string_view typed) const
{
    const auto from = std::lower_bound(m_rowsByNumber.begin(), m_rowsByNumber.end(), number,
                                       [](const auto& entry, int wanted) { return entry.first < wanted; });
    for (auto at = from; at != m_rowsByNumber.end() && at->first == number; ++at)
        if (TypedFrameNumber(m_frames[static_cast<std::size_t>(at->second)].path) == typed)
            return at->second;
    return -1;
}

// Frames mostly come in rising numbers, so a new one usually goes at the end.
void RecordingModel::IndexRow(int number, int row)
{
    const auto after = std::upper_bound(m_rowsByNumber.begin(), m_rowsByNumber.end(), number,
                                        [](int wanted, const auto& entry) { return wanted < entry.first; });
    m_rowsByNumber.insert(after, {number, row});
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
    m_rulesCounts.CountFrame(scanned.readable, scanned.verdict, {}, sign);
    m_deviceCounts.CountFrame(scanned.readable, scanned.deviceVerdict, {}, sign);
}

RowMark RecordingModel::MarkOf(int row) const
{
    return m_marks[static_cast<std::size_t>(row)];
}

// The folder listing only gives frame names, so the text between prefix and
// suffix of the file name is the number as typed.
QString RecordingModel::NumberText(int row) const
{
    return FrameNumberText(m_frames.at(static_cast<std::size_t>(row)).path);
}

int RecordingModel::RowOfNumberText(const QString& typed) const
{
    const std::string text = typed.toStdString();
    return FindRow(FrameNumber(FrameFileName(text)), text);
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
        return RowMarkIcon(MarkOf(index.row()));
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
