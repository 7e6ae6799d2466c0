/*
 * Checks the quick scoring of colour rules against slower reference counts on generated frames.
 * The frames, their true circles and a colour envelope go into an AgreementProbe, whose score for
 * random rules must match the detector's own agreement rate. A RefineState built over such a probe
 * must then keep its running score equal to a fresh Measure after each move. Random rules stay
 * inside the envelope, since the probe is held to agree only there, and fixed seeds make a failure
 * repeatable.
 */
#include <gtest/gtest.h>

#include <stop_token>
#include <vector>

#include "AgreementProbe.h"
#include "FitBaselines.h"
#include "RefineState.h"
#include "SynthRandom.h"
#include "SynthScene.h"

namespace {

// Lit frames with their circles: balls, and frames without one.
fitbaselines::HeldFrames LitFrames(int count)
{
    const SynthOptions lit = [] {
        SynthOptions options;
        options.decoys = true;
        options.kinds = {SceneKind::Ball, SceneKind::NoBall};
        options.lit = true;
        return options;
    }();
    fitbaselines::HeldFrames held;
    for (int number = 1; number <= count; ++number) {
        const SynthScene scene = MakeScene(5, number, lit);
        // The two lists grow together, so a frame and its true circle share an index.
        held.frames.push_back(scene.frame);
        held.stored.push_back(scene.truth);
    }
    return held;
}

// Both bounds are inclusive and must lie in 0 to 255, or the cast would change the value.
std::uint8_t Level(SynthRandom& random, int low, int high)
{
    return static_cast<std::uint8_t>(random.Between(low, high));
}

// Random rules inside `envelope`, 1 to 4 boxes.
ColourRules RandomRules(SynthRandom& random, const ColourBox& envelope)
{
    ColourRules rules;
    const int boxes = random.Between(1, 4);
    for (int box = 0; box < boxes; ++box) {
        ColourBox drawn;
        for (auto [range, within] : {std::pair{&drawn.Luma, envelope.Luma}, std::pair{&drawn.U, envelope.U},
                                     std::pair{&drawn.V, envelope.V}}) {
            range->Low = Level(random, within.Low, within.High);
            // Drawing High from Low upwards keeps the range from being inverted. With an envelope
            // of 40 to 140 and a Low of 140, High can only be 140, a range of one level.
            range->High = Level(random, range->Low, within.High);
        }
        rules.Boxes.push_back(drawn);
    }
    return rules;
}

// Needs at least one frame: 0 / 0 gives NaN, which compares equal to nothing.
double Rate(std::size_t agree, std::size_t frames)
{
    return static_cast<double>(agree) / static_cast<double>(frames);
}

// The probe and the refinement's running counts are fast forms of the
// detector on whole frames: for any rules within the envelope they agree on
// exactly the frames CountCog agrees on.
TEST(AgreementProbe, AgreesWithTheDetectorOnWholeFrames)
{
    const fitbaselines::HeldFrames held = LitFrames(60);
    const ColourBox envelope{{30, 250}, {40, 140}, {120, 220}};
    const AgreementProbe probe(held.frames, held.stored, envelope, DefaultTolerance);
    SynthRandom random(7);
    for (int trial = 0; trial < 40; ++trial) {
        const ColourRules rules = RandomRules(random, envelope);
        EXPECT_DOUBLE_EQ(Rate(probe.Measure(rules, 2).agree, probe.Frames()), fitbaselines::Agreement(held, rules))
            << trial;
    }
}

// A fit that is stopped while its probe is being built must end quickly and
// read no pixel that was never written.
TEST(AgreementProbe, AStopRequestLeavesItWithoutPixels)
{
    const fitbaselines::HeldFrames held = LitFrames(20);
    const ColourBox envelope{{0, 255}, {0, 255}, {0, 255}};
    std::stop_source stop;
    // Requested before the probe exists, so the result does not depend on how far a build gets
    // before the stop arrives.
    stop.request_stop();
    const AgreementProbe probe(held.frames, held.stored, envelope, DefaultTolerance, 2, stop.get_token());
    EXPECT_TRUE(probe.Pixels().empty());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(probe.WithValue(axis, 128, {0, 255}).empty()) << axis;
    EXPECT_EQ(probe.Measure(ColourRules{{envelope}}, 2).pixels, 0);
}

TEST(RefineState, EveryMoveScoresAsAFreshCount)
{
    const fitbaselines::HeldFrames held = LitFrames(60);
    const ColourBox envelope{{30, 250}, {40, 140}, {120, 220}};
    const AgreementProbe probe(held.frames, held.stored, envelope, DefaultTolerance);
    SynthRandom random(8);
    RefineState state(probe, RandomRules(random, envelope));
    EXPECT_EQ(state.Score(), probe.Measure(state.Rules(), 1));
    for (int move = 0; move < 200; ++move) {
        const std::size_t box =
            static_cast<std::size_t>(random.Between(0, static_cast<int>(state.Rules().Boxes.size()) - 1));
        ColourBox moved = state.Rules().Boxes[box];
        // One axis, either or both bounds anywhere within the envelope.
        const int axis = random.Between(0, 2);
        ColourRange& range = axis == 0 ? moved.Luma : axis == 1 ? moved.U : moved.V;
        const ColourRange within = axis == 0 ? envelope.Luma : axis == 1 ? envelope.U : envelope.V;
        range.Low = Level(random, within.Low, within.High);
        range.High = Level(random, range.Low, within.High);
        // Copied before the trial, so the expected score comes from the committed rules plus this
        // one move.
        ColourRules expected = state.Rules();
        expected.Boxes[box] = moved;
        ASSERT_EQ(state.TryBox(box, moved), probe.Measure(expected, 1)) << move;
        // About half the moves are dropped without a Commit. The score check below and the next
        // trial then show whether an abandoned move left anything behind in the running counts.
        if (random.Between(0, 1) == 0) {
            state.Commit();
            ASSERT_EQ(state.Rules(), expected);
        }
        ASSERT_EQ(state.Score(), probe.Measure(state.Rules(), 1)) << move;
    }
}

}  // namespace
