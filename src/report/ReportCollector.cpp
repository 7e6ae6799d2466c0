/*
 * Boils a stream of scan rows down to totals, columns, histograms, short lists and the worst
 * frames, keeping only a bounded number of rows. Row takes each one, derives its counterpart under
 * the other rules and feeds both to the parts. The lists and the ties among the worst frames
 * favour rows that arrive first, so they follow scan order only if the rows arrive in it.
 */
#include "ReportCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AgainstRow.h"

namespace {

std::size_t ColumnCount(std::size_t frames)
{
    return std::min(frames, MaxFrameColumns);
}

void KeepWorse(std::optional<double>& worst, const std::optional<double>& value)
{
    if (value && (!worst || *value > *worst))
        worst = value;
}

}  // namespace

ReportCollector::ReportCollector(std::size_t frames) : m_frames(frames), m_columns(ColumnCount(frames))
{
    // Rounded up, to match AddToColumn: with 1500 frames in 600 columns, column 1 starts at (1500
    // + 599) / 600 = 3, and there frame 2 goes to column 0 and frame 3 to column 1.
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        m_columns[column].firstIndex = (column * frames + m_columns.size() - 1) / m_columns.size();
}

void ReportCollector::Row(std::size_t index, const ScanRow& row)
{
    const ScanRow against = AgainstRow(row);
    m_rules.Add(row);
    m_against.Add(against);
    AddToColumn(index, row, against);
    // An unreadable row has already entered the totals and its column; it takes no part in the
    // histograms or the worst frames.
    if (!row.Readable()) {
        if (m_unreadable.size() < MaxListedFrames)
            m_unreadable.push_back(row);
        return;
    }
    AddToHistograms(row);
    const Comparison& comparison = row.comparison;
    // Differ must come with both measurements, as they are dereferenced untested. The larger one
    // is the severity: centre 2.5 and radius -4 give 4.
    if (comparison.verdict == Verdict::Differ)
        Consider(ThumbnailKind::Differ, index, row,
                 std::max(*comparison.centreDistance, std::abs(static_cast<double>(*comparison.radiusDifference))));
    if (comparison.verdict == Verdict::Missed)
        Consider(ThumbnailKind::Missed, index, row, row.stored.R);
    if (comparison.verdict == Verdict::Spurious)
        Consider(ThumbnailKind::Spurious, index, row, row.cog.R);
    if (against.comparison.verdict != comparison.verdict) {
        ++m_disagreementCount;
        if (m_disagreements.size() < MaxListedFrames)
            m_disagreements.push_back(row);
        // Frames the rules get wrong and the other rules right come first.
        Consider(ThumbnailKind::RuleSetsDisagree, index, row, CountsAsAgreement(comparison.verdict) ? 1 : 2);
    }
}

void ReportCollector::AddToColumn(std::size_t index, const ScanRow& row, const ScanRow& against)
{
    // Without columns there are no frames either, and the lines below would divide by zero.
    if (m_columns.empty())
        return;
    // Column c covers the frames from ceil(c * frames / columns) on.
    const std::size_t column = std::min(index * m_columns.size() / m_frames, m_columns.size() - 1);
    FrameColumn& target = m_columns[column];
    ++target.rules[static_cast<std::size_t>(MarkOf(row))];
    ++target.against[static_cast<std::size_t>(MarkOf(against))];
    KeepWorse(target.worstCentreError, row.comparison.centreDistance);
    KeepWorse(target.againstWorstCentreError, against.comparison.centreDistance);
    if (const std::optional<int> difference = row.comparison.radiusDifference) {
        // The first difference seeds both ends: 2 and then -1 leave low at -1 and high at 2.
        target.radiusDifferenceLow = std::min(target.radiusDifferenceLow.value_or(*difference), *difference);
        target.radiusDifferenceHigh = std::max(target.radiusDifferenceHigh.value_or(*difference), *difference);
    }
}

void ReportCollector::AddToHistograms(const ScanRow& row)
{
    if (const std::optional<double> distance = row.comparison.centreDistance) {
        // An error of 3.2 falls in bin 6 (3.0 up to 3.5); everything from 10 on shares bin 20.
        const auto bin = static_cast<std::size_t>(std::floor(*distance / CentreErrorBinWidth));
        ++m_centreErrors[std::min(bin, CentreErrorBins - 1)];
    }
    if (const std::optional<int> difference = row.comparison.radiusDifference) {
        // A difference of -13 is clamped to -10 and lands in bin 0; no difference is bin 10.
        const int clamped = std::clamp(*difference, -RadiusDifferenceReach, RadiusDifferenceReach);
        ++m_radiusDifferences[static_cast<std::size_t>(clamped + RadiusDifferenceReach)];
    }
}

// Keeps the ThumbnailsPerKind worst; a later frame displaces one only when
// strictly worse, so ties keep the earliest.
void ReportCollector::Consider(ThumbnailKind kind, std::size_t index, const ScanRow& row, double severity)
{
    std::vector<ThumbnailCandidate>& worst = m_worst[static_cast<std::size_t>(kind)];
    if (worst.size() == ThumbnailsPerKind) {
        // Among equal severities the latest frame counts as the mildest, so it makes room first.
        const auto mildest = std::min_element(worst.begin(), worst.end(), [](const auto& a, const auto& b) {
            return a.severity < b.severity || (a.severity == b.severity && a.index > b.index);
        });
        if (severity <= mildest->severity)
            return;
        worst.erase(mildest);
    }
    worst.push_back(ThumbnailCandidate{row, index, severity});
}

std::vector<ThumbnailCandidate> ReportCollector::Worst(ThumbnailKind kind) const
{
    std::vector<ThumbnailCandidate> worst = m_worst[static_cast<std::size_t>(kind)];
    // Sorts a copy: the stored candidates stay in order of arrival.
    std::sort(worst.begin(), worst.end(), [](const auto& a, const auto& b) {
        return a.severity > b.severity || (a.severity == b.severity && a.index < b.index);
    });
    return worst;
}
