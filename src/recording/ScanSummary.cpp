/*
 * Adds scan rows up into counts, centre errors and a short list of worst frames. ScanTally::Add
 * passes each row to CountFrame and, when it carries a centre distance, records the squared
 * distance in a map. Summary works on a copy and derives the median and worst error from that map,
 * so it can be called between rows.
 */
#include "ScanSummary.h"

#include <algorithm>
#include <cmath>

#include "ScanFrames.h"

namespace {

// The element at `rank` (0-based) of the sorted distances the counts describe.
int SquaredAt(const std::map<int, std::int64_t>& counts, std::int64_t rank)
{
    // The map runs from the smallest distance up, and rank is kept relative to the entries still
    // ahead: with counts {0: 2, 4: 3}, rank 3 becomes 1 after the first entry and falls in the
    // second, giving 4.
    for (const auto& [squared, count] : counts) {
        if (rank < count)
            return squared;
        rank -= count;
    }
    // Reached only when rank is not below the total count; the map must not be empty.
    return counts.rbegin()->first;
}

}  // namespace

std::optional<double> ScanSummary::AgreementRate() const
{
    if (Readable() == 0)
        return std::nullopt;
    int agreeing = 0;
    for (std::size_t verdict = 0; verdict < verdicts.size(); ++verdict)
        agreeing += CountsAsAgreement(static_cast<Verdict>(verdict)) ? verdicts[verdict] : 0;
    return static_cast<double>(agreeing) / Readable();
}

void ScanSummary::CountFrame(bool readable, Verdict verdict, const FailedChecks& failed, int sign)
{
    frames += sign;
    if (!readable) {
        errors += sign;
        return;
    }
    verdicts[static_cast<std::size_t>(verdict)] += sign;
    noBusyRun += failed.noBusyRun ? sign : 0;
    shapeCheck += failed.shapeCheck ? sign : 0;
    radiusTooSmall += failed.radiusTooSmall ? sign : 0;
}

void ScanTally::Add(const ScanRow& row)
{
    m_summary.CountFrame(row.Readable(), row.comparison.verdict, row.failed, 1);
    if (row.Readable() && row.comparison.centreDistance)
        AddDistance(row, *row.comparison.centreDistance);
}

void ScanTally::AddDistance(const ScanRow& row, double distance)
{
    const int dx = row.cog.X - row.stored.X;
    const int dy = row.cog.Y - row.stored.Y;
    // Keyed by the whole number, not the rounded root, so equal distances share an entry: offsets
    // 3, 4 and 5, 0 both count under 25.
    ++m_squaredDistances[dx * dx + dy * dy];
    ++m_measured;
    AddToWorstFrames(m_summary.worstFrames, row.file, distance);
}

void AddToWorstFrames(std::vector<WorstFrame>& worst, const std::string& file, double distance)
{
    if (worst.size() == WorstFrameCount && distance <= worst.back().centreDistance)
        return;
    // Stopping at the first strictly smaller distance puts a tie after the frames already listed.
    const auto at = std::find_if(worst.begin(), worst.end(),
                                 [distance](const WorstFrame& frame) { return frame.centreDistance < distance; });
    worst.insert(at, WorstFrame{file, distance});
    if (worst.size() > WorstFrameCount)
        worst.pop_back();
}

ScanSummary ScanTally::Summary() const
{
    ScanSummary summary = m_summary;
    SetCentreErrors(m_squaredDistances, m_measured, summary);
    return summary;
}

void SetCentreErrors(const std::map<int, std::int64_t>& squaredCounts, std::int64_t measured, ScanSummary& summary)
{
    if (measured == 0)
        return;
    // For an odd count both ranks are the middle one; for 4 they are 1 and 2, and the median is
    // the mean of their roots.
    const double lower = std::sqrt(SquaredAt(squaredCounts, (measured - 1) / 2));
    const double upper = std::sqrt(SquaredAt(squaredCounts, measured / 2));
    summary.medianCentreError = (lower + upper) / 2;
    summary.worstCentreError = std::sqrt(squaredCounts.rbegin()->first);
}
