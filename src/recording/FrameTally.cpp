/*
 * Keeps the last verdict of each file and running totals that can be undone, so replacing a frame
 * needs no recount. Add subtracts the old record and adds the new one through the same Count. The
 * worst frames cannot be undone that way, so their list is dropped on a replacement and rebuilt by
 * the next Summary.
 */
#include "FrameTally.h"

#include <algorithm>
#include <vector>

#include "ScanFrames.h"

bool FrameTally::Add(const ScanRow& row)
{
    Counted counted;
    counted.readable = row.Readable();
    if (counted.readable) {
        counted.verdict = row.comparison.verdict;
        counted.failed = row.failed;
        if (row.comparison.centreDistance) {
            const int dx = row.cog.X - row.stored.X;
            const int dy = row.cog.Y - row.stored.Y;
            // Kept as a whole number so it can serve as an exact map key: offsets of 3 and 4 give
            // 25.
            counted.squaredDistance = dx * dx + dy * dy;
            counted.centreDistance = *row.comparison.centreDistance;
        }
    }
    const auto [found, first] = m_frames.try_emplace(row.file);
    // A replaced frame keeps its first place in the order, so ties among the worst do not shift.
    counted.order = first ? m_nextOrder++ : found->second.order;
    // The old record must be subtracted before it is overwritten below, as it alone tells which
    // counters to lower.
    if (!first)
        Count(found->second, -1);
    found->second = counted;
    Count(counted, +1);
    // The old distance may be in the list, and the frame that would move up in its place is not
    // known here. Before the first Summary there is no list, and nothing is kept up.
    if (!first)
        m_worst.reset();
    else if (m_worst && counted.centreDistance >= 0)
        AddToWorstFrames(*m_worst, row.file, counted.centreDistance);
    return !first;
}

void FrameTally::Count(const Counted& counted, int sign)
{
    m_counts.CountFrame(counted.readable, counted.verdict, counted.failed, sign);
    if (!counted.readable || counted.squaredDistance < 0)
        return;
    m_measured += sign;
    auto& count = m_squaredDistances[counted.squaredDistance];
    count += sign;
    // Removes distances no frame has any more, so replacements leave no zero counts behind.
    if (count == 0)
        m_squaredDistances.erase(counted.squaredDistance);
}

// The WorstFrameCount largest centre errors, ties by when first counted.
void FrameTally::FindWorst() const
{
    std::vector<std::pair<const std::string*, const Counted*>> measured;
    for (const auto& [file, counted] : m_frames) {
        if (counted.centreDistance >= 0)
            measured.emplace_back(&file, &counted);
    }
    const auto worse = [](const auto& a, const auto& b) {
        if (a.second->centreDistance != b.second->centreDistance)
            return a.second->centreDistance > b.second->centreDistance;
        return a.second->order < b.second->order;
    };
    const std::size_t kept = std::min(measured.size(), WorstFrameCount);
    std::partial_sort(measured.begin(), measured.begin() + static_cast<std::ptrdiff_t>(kept), measured.end(), worse);
    m_worst.emplace();
    for (std::size_t at = 0; at < kept; ++at)
        m_worst->push_back(WorstFrame{*measured[at].first, measured[at].second->centreDistance});
}

ScanSummary FrameTally::Summary() const
{
    if (!m_worst)
        FindWorst();
    ScanSummary summary = m_counts;
    summary.worstFrames = *m_worst;
    SetCentreErrors(m_squaredDistances, m_measured, summary);
    return summary;
}
