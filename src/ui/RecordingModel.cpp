#include "RecordingModel.h"

#include <algorithm>

#include <QFileInfo>

namespace {

// A frame file's name is "kalun" + the number as typed + ".bin"; the folder
// listing only gives names of that form.
const QString FramePrefix = QStringLiteral("kalun");
const QString FrameSuffix = QStringLiteral(".bin");

QString CircleText(Circle circle)
{
    return QStringLiteral("%1, %2, %3").arg(circle.X).arg(circle.Y).arg(circle.R);
}

}  // namespace

RecordingModel::RecordingModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordingModel::SetFrames(std::vector<FrameSource> frames)
{
    beginResetModel();
    m_frames = std::move(frames);
    m_rows.assign(m_frames.size(), std::nullopt);
    endResetModel();
}

void RecordingModel::SetRows(std::size_t first, const std::vector<ScanRow>& rows)
{
    if (rows.empty() || first >= m_rows.size())
        return;
    const std::size_t count = std::min(rows.size(), m_rows.size() - first);
    std::copy_n(rows.begin(), count, m_rows.begin() + static_cast<std::ptrdiff_t>(first));
    emit dataChanged(index(static_cast<int>(first), VerdictColumn),
                     index(static_cast<int>(first + count - 1), CogColumn));
}

void RecordingModel::ClearRows()
{
    if (m_rows.empty())
        return;
    std::fill(m_rows.begin(), m_rows.end(), std::nullopt);
    emit dataChanged(index(0, VerdictColumn), index(rowCount() - 1, CogColumn));
}

QString RecordingModel::NumberText(int row) const
{
    const QString name = QFileInfo(QString::fromStdString(m_frames.at(static_cast<std::size_t>(row)).path)).fileName();
    return name.mid(FramePrefix.size(), name.size() - FramePrefix.size() - FrameSuffix.size());
}

int RecordingModel::RowOfNumberText(const QString& typed) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (NumberText(row) == typed)
            return row;
    return -1;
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
    const std::optional<ScanRow>& scanned = m_rows[row];
    if (!scanned)
        return {};
    if (!scanned->Readable())
        return QStringLiteral("unreadable");
    return QString::fromUtf8(VerdictName(scanned->comparison.verdict));
}

QVariant RecordingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const std::optional<ScanRow>& scanned = m_rows[row];
    switch (index.column()) {
        case FrameColumn:
            return m_frames[row].number;
        case VerdictColumn:
            return VerdictText(row);
        case StoredColumn:
            return scanned && scanned->Readable() ? CircleText(scanned->stored) : QString();
        case CogColumn:
            return scanned && scanned->Readable() ? CircleText(scanned->cog) : QString();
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

QString AgreementText(const ScanSummary& summary)
{
    const std::optional<double> rate = summary.AgreementRate();
    if (!rate)
        return QObject::tr("no frames read");
    const int agreeing = summary.Count(Verdict::Agree) + summary.Count(Verdict::BothEmpty);
    return QObject::tr("%1 % (%2 of %3 frames)").arg(*rate * 100, 0, 'f', 1).arg(agreeing).arg(summary.Readable());
}
