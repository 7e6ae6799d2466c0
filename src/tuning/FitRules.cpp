#include "FitRules.h"

#include "BoxSearch.h"
#include "LearningFrames.h"
#include "ParallelChunks.h"
#include "RulesAgreement.h"

// Why this shape: the detector's agreement, not pixel accuracy, is what the
// rules are for, and it is not a sum over pixels (a column needs more than
// BusyAbove matches, so a few stray background pixels are harmless while a
// decoy blob spoils a frame). So the cheap pixel counts only propose
// candidates, boxes grown for a range of background weights, and the
// detector itself chooses among them on real frames.
namespace {

// The candidates are compared on at most this many learnt frames, spread
// evenly over the recording: enough to tell rules sets apart by a fraction of
// a percent, few enough to hold (7 MiB) and to run every candidate on.
constexpr std::size_t SelectionFrames = 500;

FitReport Failed(FitFailure failure, std::string error)
{
    FitReport report;
    report.failure = failure;
    report.error = std::move(error);
    return report;
}

std::string OptionsProblem(const FitOptions& options)
{
    if (options.boxes < 1 || options.boxes > MaxColourBoxes)
        return "the number of boxes must be 1 to " + std::to_string(MaxColourBoxes) + ", not " +
               std::to_string(options.boxes);
    if (options.holdOutEvery < 0 || options.holdOutEvery == 1)
        return "every frame would be held out: hold out every 0 (none) or 2 or more frames, not " +
               std::to_string(options.holdOutEvery);
    if (!(options.tolerance >= 0))
        return "the tolerance must be 0 or more pixels";
    return {};
}

// "" when every source names a frame; otherwise what is missing.
std::string SourcesProblem(const std::vector<FrameSource>& sources)
{
    if (sources.empty())
        return "no frames to learn from";
    for (const FrameSource& source : sources)
        if (!source.error.empty())
            return source.error;
    return {};
}

// The first unreadable frame's error, and how many more there are.
std::string UnreadableError(const std::string& first, std::size_t count)
{
    if (count <= 1)
        return first;
    return first + " (and " + std::to_string(count - 1) + " more frames could not be read)";
}

// The candidate the detector agrees with most often; of equals, the one with
// fewer boxes, then the first (the one grown with the least background weight).
std::size_t BestCandidate(const std::vector<ColourRules>& candidates, const std::vector<std::size_t>& agreements)
{
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c)
        if (agreements[c] > agreements[best] ||
            (agreements[c] == agreements[best] && candidates[c].Boxes.size() < candidates[best].Boxes.size()))
            best = c;
    return best;
}

double Rate(std::size_t agreeing, std::size_t frames)
{
    return frames == 0 ? 0 : static_cast<double>(agreeing) / static_cast<double>(frames);
}

// Fills in both agreements from the frames agreeing: the device's from the
// gathering pass, the fitted rules' from the sample and the other frames.
FitReport Report(const LearningFrames& gathered, std::size_t fittedLearnt, std::size_t fittedHeldOut,
                 const ColourRules& rules)
{
    FitReport report;
    report.rules = rules;
    std::size_t deviceLearnt = 0, deviceHeldOut = 0;
    for (std::size_t position = 0; position < gathered.count; ++position) {
        report.heldOut.frames += gathered.heldOut[position];
        (gathered.heldOut[position] ? deviceHeldOut : deviceLearnt) += gathered.deviceAgrees[position];
    }
    report.learnt.frames = gathered.count - report.heldOut.frames;
    report.learnt.device = Rate(deviceLearnt, report.learnt.frames);
    report.heldOut.device = Rate(deviceHeldOut, report.heldOut.frames);
    report.learnt.fitted = Rate(fittedLearnt, report.learnt.frames);
    report.heldOut.fitted = Rate(fittedHeldOut, report.heldOut.frames);
    return report;
}

// The chosen rules' agreement on the frames outside the sample, read once
// more: reading a frame again costs less than having kept it.
FileAgreement MeasureOutsideSample(const std::vector<FrameSource>& sources, const LearningFrames& gathered,
                                   const ColourRules& rules, const FitOptions& options, unsigned workers,
                                   std::stop_token stop)
{
    std::vector<std::size_t> others;
    for (std::size_t position = 0; position < gathered.count; ++position)
        if (!gathered.sampled[position])
            others.push_back(position);
    return CountAgreementsInFiles(sources, others, gathered.heldOut, rules, options.tolerance, workers, stop);
}

}  // namespace

FitReport FitRules(const std::vector<FrameSource>& sources, const FitOptions& options,
                   std::function<void(std::size_t done, std::size_t total)> progress, std::stop_token stop)
{
    if (const std::string problem = OptionsProblem(options); !problem.empty())
        return Failed(FitFailure::BadOptions, problem);
    if (const std::string problem = SourcesProblem(sources); !problem.empty())
        return Failed(FitFailure::NoFrames, problem);

    const unsigned workers = WorkerCount(options.threads, sources.size());
    const std::size_t total = sources.size();
    const LearningFrames gathered = GatherLearningFrames(
        sources, options.holdOutEvery, SelectionFrames, options.tolerance, workers,
        [&](std::size_t done) {
            if (progress)
                progress(done, total);
        },
        stop);
    if (!gathered.complete)
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (gathered.unreadable > 0)
        return Failed(FitFailure::Unreadable, UnreadableError(gathered.firstError, gathered.unreadable));
    if (gathered.learntCircles == 0)
        return Failed(FitFailure::NoCircles,
                      "no circles to learn from: every frame learnt from has R 0 in its trailer");

    // The search works on the colour counts alone; the detector then judges
    // each candidate by its agreement on the sample of learnt frames.
    const std::vector<ColourRules> candidates = CandidateRules(gathered.histogram, options.boxes);
    if (candidates.empty())
        return Failed(FitFailure::NoTargetColour, "no colour is found more often inside the circles than outside");
    const std::vector<std::size_t> agreements =
        CountAgreements(gathered.sample, gathered.sampleStored, candidates, options.tolerance, workers);
    const std::size_t best = BestCandidate(candidates, agreements);

    const FileAgreement rest = MeasureOutsideSample(sources, gathered, candidates[best], options, workers, stop);
    if (rest.done < gathered.count - gathered.sample.size())
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (rest.unreadable > 0)
        return Failed(FitFailure::Unreadable, UnreadableError(rest.firstError, rest.unreadable));
    return Report(gathered, agreements[best] + rest.learntAgree, rest.heldOutAgree, candidates[best]);
}
