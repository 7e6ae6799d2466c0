/*
 * Climbs from the given rules to better ones by small moves, each tried on a RefineState and kept
 * only if the score rises. A sweep tries every box, axis and direction at one step size, then the
 * thresholds if they are allowed. Sweeps repeat until one brings nothing or the limit is reached,
 * and the next step goes on from the rules reached. A separate pass afterwards can remove boxes
 * the agreement does not need.
 */
#include "RulesRefinement.h"

#include <algorithm>
#include <array>
#include <utility>

#include "BoxRanges.h"
#include "RefineState.h"

namespace {

// A step stops after this many sweeps even while moves still help, which
// bounds the work; the finer steps go on from there.
constexpr int MaxSweepsPerStep = 6;

// Moves `bound` by `by` within [least, most]; false when it cannot move.
bool Move(std::uint8_t& bound, int by, int least, int most)
{
    // A step too large is cut short rather than refused: 250 moved by 8 with a most of 255 becomes
    // 255. Clamping needs least <= most, which holds while the box lies within the envelope.
    const int moved = std::clamp(static_cast<int>(bound) + by, least, most);
    if (moved == bound)
        return false;
    bound = static_cast<std::uint8_t>(moved);
    return true;
}

class Refiner {
public:
    Refiner(const AgreementProbe& probe, const RefineLimits& limits, RefineState& state)
        : m_envelope(RangesOf(probe.Envelope())), m_limits(limits), m_state(state)
    {
    }

    // One sweep over every bound and threshold at `step`; whether a move was kept.
    bool Sweep(int step, const std::stop_token& stop, const std::function<void(std::size_t)>& done)
    {
        // Each try below stands to the left of `|| improved`; the other way round, the first
        // success would short-circuit all later tries of the sweep.
        bool improved = false;
        for (std::size_t box = 0; box < m_state.Rules().Boxes.size() && !stop.stop_requested(); ++box) {
            for (std::size_t axis = 0; axis < 3; ++axis)
                for (const int direction : {-1, 1}) {
                    for (const bool low : {true, false})
                        improved = TryBound(box, axis, low, direction * step) || improved;
                    improved = TryShift(box, axis, direction * step) || improved;
                }
            if (done)
                done(1);
        }
        // Thresholds move by 1 whatever the step, and are tried after the boxes have settled for
        // this sweep.
        if (m_limits.thresholds)
            for (const int direction : {-1, 1})
                improved = TryThresholds(direction) || improved;
        return improved;
    }

private:
    bool TryBound(std::size_t box, std::size_t axis, bool low, int by)
    {
        ColourBox moved = m_state.Rules().Boxes[box];
        ColourRange& range = *RangesOf(moved)[axis];
        // Each bound is limited by the other as well as by the envelope, so a range can shrink to
        // a single value but never turn inside out.
        const bool changed = low ? Move(range.Low, by, m_envelope[axis].Low, range.High)
                                 : Move(range.High, by, range.Low, m_envelope[axis].High);
        return changed && Keep(box, moved);
    }

    // Moves both bounds of `axis` by `by`, so a box can follow the target's
    // colour along a diagonal without first growing towards it.
    bool TryShift(std::size_t box, std::size_t axis, int by)
    {
        ColourBox moved = m_state.Rules().Boxes[box];
        ColourRange& range = *RangesOf(moved)[axis];
        // The room left in the direction of the move, with the same sign as `by` or 0. For 20-30
        // in an envelope starting at 16, a shift by -8 has room -4 and gives 16-26, so the width
        // is kept.
        const int room = by < 0 ? m_envelope[axis].Low - range.Low : m_envelope[axis].High - range.High;
        const int shift = by < 0 ? std::max(by, room) : std::min(by, room);
        if (shift == 0)
            return false;
        range.Low = static_cast<std::uint8_t>(range.Low + shift);
        range.High = static_cast<std::uint8_t>(range.High + shift);
        return Keep(box, moved);
    }

    bool Keep(std::size_t box, const ColourBox& moved)
    {
        // An equal score is refused, so every kept move is a real gain and sweeps cannot go back
        // and forth between equally good rules.
        if (!(m_state.TryBox(box, moved) > m_state.Score()))
            return false;
        m_state.Commit();
        return true;
    }

    bool TryThresholds(int by)
    {
        const ColourRules& rules = m_state.Rules();
        const std::int32_t busyAbove = std::clamp(rules.BusyAbove + by, LeastBusyAbove, MostBusyAbove);
        const int radius = std::clamp(rules.SmallestRejectedRadius + by, 0, MostSmallestRejectedRadius);
        bool improved = false;
        // Both pairs are built before the loop from the values at entry. From 5 and 2 with `by` 1
        // it tries 6 and 2, then 5 and 3; if both are kept, the second puts BusyAbove back to 5,
        // having scored higher still. At a limit the clamped pair equals the current rules and is
        // not kept.
        for (const auto& [busy, smallest] :
             {std::pair{busyAbove, rules.SmallestRejectedRadius}, std::pair{rules.BusyAbove, radius}}) {
            if (m_state.TryThresholds(busy, smallest) > m_state.Score()) {
                m_state.CommitThresholds(busy, smallest);
                improved = true;
            }
        }
        return improved;
    }

    std::array<ColourRange, 3> m_envelope;
    const RefineLimits& m_limits;
    RefineState& m_state;
};

}  // namespace

ScoredRules RefineRules(const AgreementProbe& probe, const ColourRules& start, const RefineLimits& limits,
                        std::span<const int> steps, std::stop_token stop,
                        const std::function<void(std::size_t units)>& done)
{
    RefineState state(probe, start);
    Refiner refiner(probe, limits, state);
    const std::size_t boxes = start.Boxes.size();
    for (const int step : steps)
        for (int sweep = 0; sweep < MaxSweepsPerStep && !stop.stop_requested(); ++sweep)
            if (!refiner.Sweep(step, stop, done)) {
                // The sweeps left out of this step, as if done.
                if (done)
                    done(static_cast<std::size_t>(MaxSweepsPerStep - sweep - 1) * boxes);
                // Leaves only the sweeps of this step; the next step still runs. If the third
                // sweep (sweep 2) brings nothing, 6 - 2 - 1 = 3 sweeps are reported as done, which
                // keeps the total equal to RefineUnits.
                break;
            }
    return ScoredRules{state.Rules(), state.Score()};
}

std::size_t RefineUnits(const ColourRules& start, std::span<const int> steps)
{
    // Two steps on 3 boxes make 2 * 6 * 3 = 36 units.
    return steps.size() * MaxSweepsPerStep * start.Boxes.size();
}

ScoredRules DropUnneededBoxes(const AgreementProbe& probe, ScoredRules rules, unsigned workers)
{
    // Going from the last box down, an erased box shifts only those already tried, so no index is
    // skipped. The last remaining box is kept.
    for (std::size_t box = rules.rules.Boxes.size(); box-- > 0 && rules.rules.Boxes.size() > 1;) {
        ColourRules fewer = rules.rules;
        fewer.Boxes.erase(fewer.Boxes.begin() + static_cast<std::ptrdiff_t>(box));
        const RulesScore score = probe.Measure(fewer, workers);
        // Only the agreement decides; the pixel score may drop. The new score becomes the bar for
        // the next box, so agreement never falls, and the score passed in must come from this same
        // probe.
        if (score.agree >= rules.score.agree)
            rules = ScoredRules{std::move(fewer), score};
    }
    return rules;
}
