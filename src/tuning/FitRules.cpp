#include "FitRules.h"

#include <algorithm>
#include <atomic>

#include "AgreementProbe.h"
#include "BoxSearch.h"
#include "LearningFrames.h"
#include "LightRangeSample.h"
#include "ParallelChunks.h"
#include "Recordings.h"
#include "RulesAgreement.h"
#include "RulesRefinement.h"

// Why this shape: the detector's agreement, not pixel accuracy, is what the
// rules are for, and it is not a sum over pixels (a column needs more than
// BusyAbove matches, so a few stray background pixels are harmless while a
// decoy blob spoils a frame). So the cheap pixel counts only propose
// candidates, boxes grown for a range of background weights, and the
// detector itself chooses among them on real frames.
namespace {

// The candidates are compared and refined on at most this many learnt
// frames, spread evenly over the recording: enough to tell rules sets apart
// by a fraction of a percent, few enough to hold (8 MiB, and about a hundred
// MiB of their pixels indexed for the refinement) and to run every candidate
// on. On lit recordings of 2,000 frames 600 chose rules as good as 1,000 did
// on the frames kept out, in half the time.
constexpr std::size_t SelectionFrames = 600;

// Over a light range the search judges on this many frames of the sample
// re-lit, an equal share at each of the estimate's nine lights. 900 chose
// rules as good under new light as 1,200 did (BM_FitUnderNewLight, measured
// when the search judged the range's centre and corners), and the search
// took a little over half the time (BM_RulesFitLightRange). 1,800 kept
// about a point more on new sessions (BM_LightGoals' turned range: 69.9
// against 68.9 % on average over twelve), but the fit took 1.6 to 1.8 times
// as long, and one of BM_FitUnderNewLight's six figures under the new light
// fell; 1,800 for the fine refinement alone took 1.2 to 1.4 times as
// long for 0.7 points, and one of the six fell too; for the candidates'
// scores alone it chose the same rules.
constexpr std::size_t SelectionFramesOverLight = 900;

// At most this many held-out frames are kept from the first pass: the chosen
// rules are measured on them without reading them again, and the estimate
// under light re-lights them, each at nine lights. A share from 600 frames
// moves by about two points, and the pass stays a small part of a fit over a
// long recording (about a seventh of one over 10,000 frames).
constexpr std::size_t EstimateFrames = 600;

// The best candidates refined further, each a different starting point for
// the refinement: a search from one start stops at the first rules no single
// move improves.
constexpr std::size_t StartingPoints = 4;
// Levels a refined bound may move beyond every starting point's boxes.
constexpr int RefineMargin = 24;
// Progress units of the search between the two passes over the frames,
// weighed as reading four samples' worth of frames: its time depends on the
// sample, not on the length of the recording. Within it the units go by
// candidates judged and boxes of refinement sweeps tried, so that the figure
// keeps moving while the search works.
constexpr std::size_t SearchUnits = 4 * SelectionFrames;

// The search's steps done of its total, reported as a share of SearchUnits
// on the calling thread; helpers only count.
class SearchProgress {
public:
    explicit SearchProgress(std::function<void(std::size_t units)> report) : m_report(std::move(report)) {}

    void Expect(std::size_t steps) { m_total = std::max<std::size_t>(steps, 1); }
    // Counts `steps` more done; `onCaller` reports the count so far.
    void Add(std::size_t steps, bool onCaller)
    {
        const std::size_t done = m_done.fetch_add(steps) + steps;
        if (onCaller && m_report)
            m_report(std::min(done, m_total) * SearchUnits / m_total);
    }

private:
    std::function<void(std::size_t)> m_report;
    std::atomic<std::size_t> m_done{0};
    std::size_t m_total = 1;
};

FitReport Failed(FitFailure failure, std::string error)
{
    FitReport report;
    report.failure = failure;
    report.error = std::move(error);
    return report;
}

std::string OptionsProblem(const FitOptions& options)
{
    if (options.light)
        if (const char* problem = LightRangeProblem(*options.light); *problem != '\0')
            return std::string("the light range is wrong: ") + problem;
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

// How many frames the samples take, as GatherLearningFrames chooses them:
// up to SelectionFrames of those learnt from and EstimateFrames of those held out.
std::size_t SampledFrames(std::size_t frames, int holdOutEvery)
{
    const std::size_t heldOut = holdOutEvery > 0 ? frames / static_cast<std::size_t>(holdOutEvery) : 0;
    return std::min(SelectionFrames, frames - heldOut) + std::min(EstimateFrames, heldOut);
}

// Whether `a` is better than `b`: it agrees more often, or as often with
// fewer boxes, or as often with as many boxes and a better pixel score.
bool Better(const ScoredRules& a, const ScoredRules& b)
{
    if (a.score.agree != b.score.agree)
        return a.score.agree > b.score.agree;
    if (a.rules.Boxes.size() != b.rules.Boxes.size())
        return a.rules.Boxes.size() < b.rules.Boxes.size();
    return a.score.pixels > b.score.pixels;
}

// The candidates with their scores on the sample, best first. Their probe
// keeps just the colours they hold, and is let go before the refinement's.
std::vector<ScoredRules> ScoreCandidates(const LearningFrames& gathered, const std::vector<ColourRules>& candidates,
                                         double tolerance, unsigned workers, SearchProgress& progress,
                                         const std::stop_token& stop)
{
    const AgreementProbe probe(gathered.sample, gathered.sampleStored, EnvelopeOf(candidates, 0), tolerance, workers,
                               stop);
    std::vector<ScoredRules> scored;
    for (const ColourRules& rules : candidates) {
        if (stop.stop_requested())
            break;
        scored.push_back(ScoredRules{rules, probe.Measure(rules, workers)});
        progress.Add(1, true);
    }
    std::stable_sort(scored.begin(), scored.end(), Better);
    return scored;
}

// The steps of the search ahead: each candidate judged, and each box of
// each sweep of the refinements, the fine one's counted at the most boxes.
std::size_t SearchSteps(const std::vector<ColourRules>& candidates, std::size_t boxes)
{
    std::size_t steps = candidates.size();
    for (std::size_t start = 0; start < std::min(StartingPoints, candidates.size()); ++start)
        steps += RefineUnits(candidates[start], CoarseSteps);
    ColourRules widest;
    widest.Boxes.resize(boxes);
    return steps + RefineUnits(widest, FineSteps);
}

// The search: candidates from the colour counts, judged by the detector on
// the sample; the best few refined against it and cut to the boxes they
// need; the best of those. `advance(units)` tells the units of SearchUnits
// done, on the calling thread.
ScoredRules SearchRules(const LearningFrames& gathered, const FitOptions& options, unsigned workers,
                        const std::function<void(std::size_t units)>& advance, const std::stop_token& stop)
{
    std::vector<ColourRules> candidates = CandidateRules(gathered.histogram, options.boxes);
    for (ColourRules& sliced : SliceCandidates(gathered.histogram, options.boxes))
        if (std::find(candidates.begin(), candidates.end(), sliced) == candidates.end())
            candidates.push_back(std::move(sliced));
    SearchProgress progress(advance);
    // The starts are not known until the candidates are judged; the
    // estimate counts the first candidates' boxes, each start having at
    // most the most boxes.
    progress.Expect(SearchSteps(candidates, options.boxes));
    const std::vector<ScoredRules> scored =
        ScoreCandidates(gathered, candidates, options.tolerance, workers, progress, stop);
    if (scored.empty())
        return {};
    // The refinement's probe holds the colours the starts can reach, far
    // fewer than every candidate's when some candidates are wide.
    const std::size_t starts = std::min(StartingPoints, scored.size());
    std::vector<ColourRules> startRules;
    for (std::size_t start = 0; start < starts; ++start)
        startRules.push_back(scored[start].rules);
    const AgreementProbe probe(gathered.sample, gathered.sampleStored, EnvelopeOf(startRules, RefineMargin),
                               options.tolerance, workers, stop);
    const RefineLimits limits{options.thresholds};
    // Each start refined coarsely, the starts side by side; the best of them,
    // taken in the order of the starts whichever finished first, to the
    // exact level.
    std::vector<ScoredRules> refined(starts);
    ForEachChunk(starts, WorkerCount(workers, starts), stop, [&](std::size_t first, std::size_t end, unsigned worker) {
        for (std::size_t start = first; start < end; ++start)
            refined[start] = RefineRules(probe, scored[start].rules, limits, CoarseSteps, stop,
                                         [&progress, worker](std::size_t units) { progress.Add(units, worker == 0); });
    });
    ScoredRules best = scored.front();
    for (ScoredRules& start : refined)
        if (!start.rules.Boxes.empty() && Better(start, best))
            best = std::move(start);
    best = RefineRules(probe, best.rules, limits, FineSteps, stop,
                       [&progress](std::size_t units) { progress.Add(units, true); });
    ScoredRules kept = DropUnneededBoxes(probe, std::move(best), workers);
    if (advance)
        advance(SearchUnits);
    return kept;
}

std::string NoTargetUnderLight(const LightRange& range)
{
    return "no colour is found more often inside the circles than outside once the frames are re-lit across " +
           LightRangeText(range);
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
    report.learnt.deviceAgreeing = deviceLearnt;
    report.heldOut.deviceAgreeing = deviceHeldOut;
    report.learnt.fittedAgreeing = fittedLearnt;
    report.heldOut.fittedAgreeing = fittedHeldOut;
    report.learnt.device = Rate(deviceLearnt, report.learnt.frames);
    report.heldOut.device = Rate(deviceHeldOut, report.heldOut.frames);
    report.learnt.fitted = Rate(fittedLearnt, report.learnt.frames);
    report.heldOut.fitted = Rate(fittedHeldOut, report.heldOut.frames);
    return report;
}

// The chosen rules' agreement on the frames outside the samples, read once
// more: reading a frame again costs less than having kept it.
FileAgreement MeasureOutsideSample(const std::vector<FrameSource>& sources, const LearningFrames& gathered,
                                   const ColourRules& rules, const FitOptions& options, unsigned workers,
                                   const std::function<void(std::size_t done)>& progress, std::stop_token stop)
{
    std::vector<std::size_t> others;
    for (std::size_t position = 0; position < gathered.count; ++position)
        if (!gathered.sampled[position])
            others.push_back(position);
    return ScanAgreement(sources, others, gathered.heldOut, rules, options.tolerance, workers, progress, stop);
}

// How many frames of the sample `rules` agree on: the search's own score
// when it judged the sample alone, counted again when it judged the sample
// re-lit as well.
std::size_t SampleAgreement(const LearningFrames& gathered, const ScoredRules& best, const FitOptions& options,
                            unsigned workers)
{
    if (!options.light)
        return best.score.agree;
    return CountAgreements(gathered.sample, gathered.sampleStored, best.rules, options.tolerance, workers);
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
    // Progress counts the frames read, the starting points refined, the
    // frames outside the sample read again, then the held-out ones re-lit.
    const std::size_t total = sources.size();
    const std::size_t again = total - SampledFrames(total, options.holdOutEvery);
    const std::size_t heldOutFrames =
        options.holdOutEvery > 0 ? total / static_cast<std::size_t>(options.holdOutEvery) : 0;
    // The held-out sample is re-lit over the reference range, and over the
    // range fitted for as well when there is one.
    const std::size_t estimated = std::min(heldOutFrames, EstimateFrames);
    const std::size_t grandTotal = total + SearchUnits + again + estimated * (options.light ? 2 : 1);
    const LearningFrames gathered = GatherLearningFrames(
        sources, options.holdOutEvery, SelectionFrames, EstimateFrames, options.tolerance, workers,
        [&](std::size_t done) {
            if (progress)
                progress(done, grandTotal);
        },
        stop);
    if (!gathered.complete)
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (gathered.unreadable > 0)
        return Failed(FitFailure::Unreadable, UnreadableError(gathered.firstError, gathered.unreadable));
    if (gathered.learntCircles == 0)
        return Failed(FitFailure::NoCircles,
                      "no circles to learn from: every frame learnt from has R 0 in its trailer");

    // The search works on the colour counts and the sample; the chosen rules
    // are then measured on the frames outside the sample.
    if (CandidateRules(gathered.histogram, 1).empty())
        return Failed(FitFailure::NoTargetColour, "no colour is found more often inside the circles than outside");
    const LearningFrames spread =
        options.light ? SpreadOverLight(gathered, *options.light, SelectionFramesOverLight, workers, stop)
                      : LearningFrames{};
    if (options.light && !stop.stop_requested() && CandidateRules(spread.histogram, 1).empty())
        return Failed(FitFailure::NoTargetColour, NoTargetUnderLight(*options.light));
    const ScoredRules best = SearchRules(
        options.light ? spread : gathered, options, workers,
        [&](std::size_t units) {
            if (progress)
                progress(total + units, grandTotal);
        },
        stop);
    if (stop.stop_requested())
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (best.rules.Boxes.empty())
        return Failed(FitFailure::NoTargetColour, options.light ? NoTargetUnderLight(*options.light)
                                                                : "no rules found that match the target colour");

    const std::size_t readAgainFrom = total + SearchUnits;
    const FileAgreement rest = MeasureOutsideSample(
        sources, gathered, best.rules, options, workers,
        [&](std::size_t done) {
            if (progress)
                progress(readAgainFrom + done, grandTotal);
        },
        stop);
    if (rest.done < again)
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (rest.unreadable > 0)
        return Failed(FitFailure::Unreadable, UnreadableError(rest.firstError, rest.unreadable));
    const auto estimateOver = [&](const LightRange& range, std::size_t from) {
        return EstimateUnderLight(
            gathered.heldOutSample, best.rules, range, options.tolerance, workers,
            [&](std::size_t done) {
                if (progress)
                    progress(from + done, grandTotal);
            },
            stop);
    };
    LightEstimate underReference = estimateOver(ChangingLight, readAgainFrom + again);
    LightEstimate underLight =
        options.light ? estimateOver(*options.light, readAgainFrom + again + estimated) : underReference;
    if (stop.stop_requested())
        return Failed(FitFailure::Stopped, "the fit was stopped");
    if (progress)
        progress(grandTotal, grandTotal);
    const std::size_t heldOutSampleAgree =
        CountAgreements(gathered.heldOutSample, gathered.heldOutSampleStored, best.rules, options.tolerance, workers);
    FitReport report = Report(gathered, SampleAgreement(gathered, best, options, workers) + rest.learntAgree,
                              heldOutSampleAgree + rest.heldOutAgree, best.rules);
    report.underLight = std::move(underLight);
    report.underReference = std::move(underReference);
    report.fittedForLightRange = options.light.has_value();
    report.recordings = CountRecordings(sources);
    report.sampleFrames = gathered.sample.size();
    report.deviceShares = MatchedSharesOf(gathered.sample, gathered.sampleStored, DeviceColourRules());
    report.fittedShares = MatchedSharesOf(gathered.sample, gathered.sampleStored, best.rules);
    return report;
}
