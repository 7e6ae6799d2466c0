/*
 * Counts the frames on which the detector agrees with the stored circle, in two ways. Frames
 * already in memory are split among workers and counted directly. Frames still in files go through
 * the scan, whose rows reach a sink that sorts them into learnt, held out and unreadable.
 */
#include "RulesAgreement.h"

#include <numeric>
#include <stop_token>

#include "CountCog.h"
#include "ParallelChunks.h"
#include "ScanFrames.h"
#include "ScanVerdict.h"

// `stored` is read at the same index as `frames`, so it needs an entry for each of them.
std::size_t CountAgreements(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                            const ColourRules& rules, double tolerance, unsigned workers)
{
    const ColourTables tables(rules);
    // One count and one reusable result per worker, added up at the end.
    std::vector<std::size_t> counts(workers, 0);
    std::vector<CogResult> results(workers);
    ForEachChunk(frames.size(), workers, std::stop_token{}, [&](std::size_t first, std::size_t end, unsigned worker) {
        for (std::size_t frame = first; frame < end; ++frame) {
            CountCog(frames[frame], FrameWidth, FrameHeight, rules, tables, results[worker]);
            counts[worker] += AgreesWithStored(stored[frame], results[worker], tolerance) ? 1 : 0;
        }
    });
    // The start value's type sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
}

namespace {

// Tallies the scan's rows into agreements, apart for the frames held out.
class AgreementSink : public ScanSink {
public:
    AgreementSink(const std::vector<std::size_t>& positions, const std::vector<std::uint8_t>& heldOut,
                  const std::function<void(std::size_t done)>& progress, FileAgreement& agreement)
        : m_positions(positions), m_heldOut(heldOut), m_progress(progress), m_agreement(agreement)
    {
    }

    void Row(std::size_t index, const ScanRow& row) override
    {
        // Rows are numbered within the scanned list, `heldOut` by place in the full list. With
        // positions {4, 7}, row 1 is looked up as heldOut[7].
        const std::size_t position = m_positions[index];
        // Taking the count from the index relies on rows arriving in order.
        m_agreement.done = index + 1;
        if (!row.Readable()) {
            // The old count is compared, so only the first unreadable frame leaves its error. Such
            // a frame counts as an agreement in neither set.
            if (m_agreement.unreadable++ == 0)
                m_agreement.firstError = row.error;
        } else if (CountsAsAgreement(row.comparison.verdict)) {
            ++(m_heldOut[position] ? m_agreement.heldOutAgree : m_agreement.learntAgree);
        }
        if (m_progress)
            m_progress(m_agreement.done);
    }

private:
    const std::vector<std::size_t>& m_positions;
    const std::vector<std::uint8_t>& m_heldOut;
    const std::function<void(std::size_t done)>& m_progress;
    FileAgreement& m_agreement;
};

}  // namespace

FileAgreement ScanAgreement(const std::vector<FrameSource>& sources, const std::vector<std::size_t>& positions,
                            const std::vector<std::uint8_t>& heldOut, const ColourRules& rules, double tolerance,
                            unsigned threads, const std::function<void(std::size_t done)>& progress,
                            std::stop_token stop)
{
    // Copied in the order of `positions`, which is what lets the sink map a row back to its
    // source.
    std::vector<FrameSource> scanned;
    scanned.reserve(positions.size());
    for (const std::size_t position : positions)
        scanned.push_back(sources[position]);
    ScanOptions options;
    options.tolerance = tolerance;
    options.rules = rules;
    options.threads = threads;
    FileAgreement agreement;
    AgreementSink sink(positions, heldOut, progress, agreement);
    ScanFrames(scanned, options, sink, stop);
    return agreement;
}
