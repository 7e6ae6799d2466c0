#include "RulesAgreement.h"

#include <stop_token>

#include "FrameLoad.h"
#include "ParallelChunks.h"
#include "ScanVerdict.h"

bool AgreesWithStored(Circle stored, const CogResult& result, double tolerance)
{
    const Verdict verdict = Compare(stored, Circle{result.CogX, result.CogY, result.CogR}, tolerance).verdict;
    return verdict == Verdict::Agree || verdict == Verdict::BothEmpty;
}

std::vector<std::size_t> CountAgreements(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                                         const std::vector<ColourRules>& candidates, double tolerance, unsigned workers)
{
    std::vector<ColourTables> tables;
    for (const ColourRules& rules : candidates)
        tables.emplace_back(rules);
    // One row of counts and one reusable result per worker, added up at the end.
    std::vector<std::vector<std::size_t>> counts(workers, std::vector<std::size_t>(candidates.size(), 0));
    std::vector<CogResult> results(workers);
    ForEachChunk(frames.size(), workers, std::stop_token{}, [&](std::size_t first, std::size_t end, unsigned worker) {
        for (std::size_t frame = first; frame < end; ++frame) {
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                CountCog(frames[frame], FrameWidth, FrameHeight, candidates[c], tables[c], results[worker]);
                if (AgreesWithStored(stored[frame], results[worker], tolerance))
                    ++counts[worker][c];
            }
        }
    });
    std::vector<std::size_t> total(candidates.size(), 0);
    for (const std::vector<std::size_t>& row : counts)
        for (std::size_t c = 0; c < total.size(); ++c)
            total[c] += row[c];
    return total;
}

namespace {

// What one worker counts while reading its share of the frames.
struct FileCounts {
    CogResult result;
    std::size_t learntAgree = 0;
    std::size_t heldOutAgree = 0;
};

}  // namespace

FileAgreement CountAgreementsInFiles(const std::vector<FrameSource>& sources, const std::vector<std::size_t>& positions,
                                     const std::vector<std::uint8_t>& heldOut, const ColourRules& rules,
                                     double tolerance, unsigned workers, std::stop_token stop)
{
    const ColourTables tables(rules);
    std::vector<FileCounts> counts(workers);
    std::vector<std::string> errors(positions.size());
    FileAgreement agreement;
    agreement.done =
        ForEachChunk(positions.size(), workers, stop, [&](std::size_t first, std::size_t end, unsigned worker) {
            FileCounts& own = counts[worker];
            for (std::size_t i = first; i < end; ++i) {
                const std::size_t position = positions[i];
                const LoadedFrame loaded = LoadFrameFile(sources[position].path);
                if (!loaded.Ok()) {
                    errors[i] = loaded.error;
                    continue;
                }
                CountCog(loaded.frame, FrameWidth, FrameHeight, rules, tables, own.result);
                if (AgreesWithStored(StoredCircle(loaded.frame), own.result, tolerance))
                    ++(heldOut[position] ? own.heldOutAgree : own.learntAgree);
            }
        });
    for (const FileCounts& own : counts) {
        agreement.learntAgree += own.learntAgree;
        agreement.heldOutAgree += own.heldOutAgree;
    }
    for (const std::string& error : errors)
        if (!error.empty() && agreement.unreadable++ == 0)
            agreement.firstError = error;
    return agreement;
}
