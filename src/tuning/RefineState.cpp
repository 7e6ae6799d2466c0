/*
 * Keeps the matches per column and row of every frame for one set of rules, and updates them pixel
 * by pixel as a box moves instead of counting afresh. A trial collects the pixels the move passes
 * over, applies their changes to the shared sums, judges the touched frames and takes the changes
 * back. Committing replays the collected changes for good, so it belongs directly after the trial
 * it keeps. Threshold changes leave the sums alone and judge all frames again.
 */
#include "RefineState.h"

#include <algorithm>
#include <array>
#include <span>

#include "BoxRanges.h"
#include "CountCog.h"
#include "RulesAgreement.h"

namespace {

bool Holds(const ColourBox& box, const std::array<std::uint8_t, 3>& colour)
{
    return box.Holds(colour[0], colour[1], colour[2]);
}

}  // namespace

// The probe is held by reference and must outlive this object, while the rules are copied. Each
// kept pixel is looked up once here; later moves build on these counts.
RefineState::RefineState(const AgreementProbe& probe, const ColourRules& rules)
    : m_probe(probe),
      m_rules(rules),
      m_cover(probe.Pixels().size(), 0),
      m_sumX(probe.Frames() * FrameWidth, 0),
      m_sumY(probe.Frames() * FrameHeight, 0),
      m_agrees(probe.Frames(), 0),
      m_touched(probe.Frames(), 0)
{
    m_result.Width = FrameWidth;
    m_result.Height = FrameHeight;
    m_result.Classified = true;
    const ColourTables tables(rules);
    const std::span<const AgreementProbe::Pixel> pixels = probe.Pixels();
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        const AgreementProbe::Pixel& pixel = pixels[index];
        const auto [luma, u, v] = pixel.colour;
        m_cover[index] = static_cast<std::uint8_t>(tables.BoxesHolding(luma, u, v));
        if (m_cover[index] == 0)
            continue;
        // A pixel counts once however many boxes hold it, so its sums change later only when its
        // cover leaves or reaches 0.
        ++m_sumX[pixel.frame * std::size_t{FrameWidth} + pixel.x];
        ++m_sumY[pixel.frame * std::size_t{FrameHeight} + pixel.y];
        m_score.pixels += pixel.inside ? 1 : -1;
    }
    for (std::size_t frame = 0; frame < probe.Frames(); ++frame) {
        m_agrees[frame] = Agrees(frame, &m_sumX[frame * FrameWidth], &m_sumY[frame * FrameHeight]) ? 1 : 0;
        m_score.agree += m_agrees[frame];
    }
}

// Judges one frame from its slices of the sums under the current m_rules, which is why a threshold
// trial has to swap its values in first. It overwrites the shared m_result, so two calls must not
// run at the same time.
bool RefineState::Agrees(std::size_t frame, const std::int32_t* sumX, const std::int32_t* sumY)
{
    m_result.SumX.assign(sumX, sumX + FrameWidth);
    m_result.SumY.assign(sumY, sumY + FrameHeight);
    JudgeCounts(m_rules, m_result);
    return AgreesWithStored(m_probe.Stored(frame), m_result, m_probe.Tolerance());
}

void RefineState::CollectPassed(const ColourBox& from, const ColourBox& to)
{
    m_passed.clear();
    const std::array<ColourRange, 3> before = RangesOf(from);
    const std::array<ColourRange, 3> after = RangesOf(to);
    for (int axis = 0; axis < 3; ++axis) {
        const ColourRange old = before[static_cast<std::size_t>(axis)];
        const ColourRange now = after[static_cast<std::size_t>(axis)];
        if (old == now)
            continue;
        // The values between the old and the new bound, at either end.
        const std::array<std::array<int, 3>, 2> stretches{{
            {std::min(old.Low, now.Low), std::max(old.Low, now.Low) - 1, now.Low < old.Low ? 1 : -1},
            {std::min(old.High, now.High) + 1, std::max(old.High, now.High), now.High > old.High ? 1 : -1},
        }};
        // Moving 10-20 to 12-22 makes 10 to 11 leave and 21 to 22 enter. A bound that stays put
        // gives a low one above its high, so the loop over values does not run.
        for (const auto& [low, high, change] : stretches) {
            // Leaving pixels are tested against the old box, entering ones against the new. This
            // matters when a shift exceeds the box's width: from 10-12 to 18-20 the stretch 10 to
            // 17 is walked, but only 10 to 12 really leave.
            const ColourBox& holding = change > 0 ? to : from;
            const ColourRange within = RangesOf(holding)[static_cast<std::size_t>(AgreementProbe::NarrowingAxis(axis))];
            for (int value = low; value <= high; ++value)
                for (const AgreementProbe::Entry& entry : m_probe.WithValue(axis, value, within))
                    if (Holds(holding, entry.colour))
                        m_passed.push_back({entry.pixel, change});
        }
    }
}

RulesScore RefineState::TryBox(std::size_t box, const ColourBox& moved)
{
    m_triedBox = box;
    m_triedMoved = moved;
    CollectPassed(m_rules.Boxes[box], moved);
    ++m_tries;
    m_triedScore = m_score;
    m_triedFrames.clear();
    // Apply to the sums, judge the frames touched, then take it back.
    const std::span<const AgreementProbe::Pixel> pixels = m_probe.Pixels();
    const auto apply = [&](int sign) {
        for (const auto& [index, change] : m_passed) {
            const AgreementProbe::Pixel& pixel = pixels[index];
            const int cover = m_cover[index];
            // Only a cover going from 0 to 1 or from 1 to 0 changes the matches; from 2 to 1 it
            // does not. A trial leaves m_cover as it is, so the pass that takes the move back
            // skips the same pixels.
            if (cover + change != 0 && cover != 0)
                continue;  // another box holds it either way
            const int matched = sign * change;
            m_sumX[pixel.frame * std::size_t{FrameWidth} + pixel.x] += matched;
            m_sumY[pixel.frame * std::size_t{FrameHeight} + pixel.y] += matched;
            if (sign > 0) {
                m_triedScore.pixels += matched * (pixel.inside ? 1 : -1);
                // Stamping the frame with the number of this try lists it once, without clearing
                // m_touched between tries. The first try is number 1, so the initial 0 does not
                // match it.
                if (m_touched[pixel.frame] != m_tries) {
                    m_touched[pixel.frame] = m_tries;
                    m_triedFrames.emplace_back(pixel.frame, 0);
                }
            }
        }
    };
    apply(1);
    for (auto& [frame, agrees] : m_triedFrames) {
        agrees =
            Agrees(frame, &m_sumX[frame * std::size_t{FrameWidth}], &m_sumY[frame * std::size_t{FrameHeight}]) ? 1 : 0;
        // Swaps the frame's old verdict for the new one: with 40 agreeing, a frame going from 1 to
        // 0 leaves 39.
        m_triedScore.agree = m_triedScore.agree + agrees - m_agrees[frame];
    }
    apply(-1);
    return m_triedScore;
}

// Good for one call per trial: a second would count the passed pixels twice. No CommitThresholds
// may come between, since the tried verdicts and score hold for the thresholds in force during the
// trial.
void RefineState::Commit()
{
    const std::span<const AgreementProbe::Pixel> pixels = m_probe.Pixels();
    for (const auto& [index, change] : m_passed) {
        const AgreementProbe::Pixel& pixel = pixels[index];
        const int cover = m_cover[index];
        m_cover[index] = static_cast<std::uint8_t>(cover + change);
        if (cover + change != 0 && cover != 0)
            continue;
        m_sumX[pixel.frame * std::size_t{FrameWidth} + pixel.x] += change;
        m_sumY[pixel.frame * std::size_t{FrameHeight} + pixel.y] += change;
    }
    for (const auto& [frame, agrees] : m_triedFrames)
        m_agrees[frame] = agrees;
    m_rules.Boxes[m_triedBox] = m_triedMoved;
    m_score = m_triedScore;
}

// Which pixels match does not depend on the thresholds, so the sums and the pixel score stand and
// only the agreement is counted again. m_agrees is not written, and m_rules is put back before
// returning.
RulesScore RefineState::TryThresholds(std::int32_t busyAbove, int smallestRejectedRadius)
{
    const ColourRules kept = m_rules;
    m_rules.BusyAbove = busyAbove;
    m_rules.SmallestRejectedRadius = smallestRejectedRadius;
    RulesScore score = m_score;
    score.agree = 0;
    for (std::size_t frame = 0; frame < m_probe.Frames(); ++frame)
        score.agree += Agrees(frame, &m_sumX[frame * FrameWidth], &m_sumY[frame * FrameHeight]) ? 1 : 0;
    m_rules = kept;
    return score;
}

// Unlike the trial, this stores the verdict of each frame, because TryBox subtracts m_agrees to
// get the change in agreement.
void RefineState::CommitThresholds(std::int32_t busyAbove, int smallestRejectedRadius)
{
    m_rules.BusyAbove = busyAbove;
    m_rules.SmallestRejectedRadius = smallestRejectedRadius;
    m_score.agree = 0;
    for (std::size_t frame = 0; frame < m_probe.Frames(); ++frame) {
        m_agrees[frame] = Agrees(frame, &m_sumX[frame * FrameWidth], &m_sumY[frame * FrameHeight]) ? 1 : 0;
        m_score.agree += m_agrees[frame];
    }
}
