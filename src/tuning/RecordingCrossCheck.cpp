/*
 * Tells how well rules carry over to a recording they were not fitted on. Each recording in turn
 * is left out, rules are fitted on all the others and then judged on every frame of the one left
 * out. The first error ends the loop and empties the list of results, so a caller gets figures for
 * all recordings or for none.
 */
#include "RecordingCrossCheck.h"

#include <algorithm>

#include "ParallelChunks.h"
#include "Recordings.h"
#include "RulesAgreement.h"

namespace {

// Judges `rules` on every frame of `judged`, as a scan with them would.
RecordingCheck Judge(const std::vector<FrameSource>& judged, const ColourRules& rules, const FitOptions& options,
                     std::stop_token stop, std::string& error)
{
    // ScanAgreement takes the positions to judge, so all are listed. With none marked as held out,
    // every agreeing frame is counted in learntAgree, which the share below relies on.
    std::vector<std::size_t> positions(judged.size());
    for (std::size_t position = 0; position < positions.size(); ++position)
        positions[position] = position;
    const std::vector<std::uint8_t> noneHeldOut(judged.size(), 0);
    const FileAgreement agreement = ScanAgreement(judged, positions, noneHeldOut, rules, options.tolerance,
                                                  WorkerCount(options.threads, judged.size()), {}, stop);
    // `error` is written only on failure. An unreadable frame is reported ahead of a stop, as it
    // names the more specific cause.
    if (agreement.unreadable > 0)
        error = agreement.firstError;
    else if (agreement.done < judged.size())
        error = "the check was stopped";
    RecordingCheck check;
    // `judged` must hold a frame: its first one names the folder, and its size is the divisor of
    // the agreement.
    check.folder = RecordingFolder(judged.front());
    check.frames = judged.size();
    check.agreement = static_cast<double>(agreement.learntAgree) / static_cast<double>(judged.size());
    return check;
}

}  // namespace

CrossCheck LeaveOneRecordingOut(const std::vector<FrameSource>& sources, const FitOptions& options,
                                std::stop_token stop)
{
    CrossCheck check;
    const std::vector<std::size_t> recordingOf = RecordingOfEach(sources);
    const std::size_t recordings = RecordingCount(recordingOf);
    // Leaving out the only recording would leave nothing to learn from, so the check comes back
    // without results and without an error.
    if (recordings < 2)
        return check;
    for (std::size_t left = 0; left < recordings && check.error.empty(); ++left) {
        std::vector<FrameSource> learnt, judged;
        for (std::size_t position = 0; position < sources.size(); ++position)
            (recordingOf[position] == left ? judged : learnt).push_back(sources[position]);
        const FitReport fitted = FitRules(learnt, options, {}, stop);
        if (!fitted.Ok()) {
            check.error = fitted.error;
            break;
        }
        // Judge sets check.error when it fails, which ends the loop; the incomplete entry added
        // here is then cleared below.
        check.recordings.push_back(Judge(judged, fitted.rules, options, stop, check.error));
    }
    if (!check.error.empty()) {
        check.recordings.clear();
        return check;
    }
    double sum = 0;
    // Agreements are shares, so 1 is the highest they can be and the first recording can only keep
    // or lower it.
    check.worst = 1;
    for (const RecordingCheck& recording : check.recordings) {
        sum += recording.agreement;
        check.worst = std::min(check.worst, recording.agreement);
    }
    // Each recording weighs the same, however many frames it has: 0.9 on 1,000 frames and 0.5 on
    // 10 give 0.7.
    check.mean = sum / static_cast<double>(check.recordings.size());
    return check;
}
