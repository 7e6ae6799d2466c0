#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "AgreementProbe.h"
#include "CogResult.h"
#include "ColourRules.h"

// Rules being refined on a probe's frames, with what the detector counted
// for them: per kept pixel how many boxes hold it, per frame the matches per
// column and row and whether the detector agrees. Moving one bound of one box
// changes only the pixels with the values it passes over, so a move is judged
// by recounting those and judging again only the frames they lie in: the
// very result AgreementProbe::Measure gives, at a fraction of the work.
class RefineState {
public:
    // `rules` valid, every box within the probe's envelope.
    RefineState(const AgreementProbe& probe, const ColourRules& rules);

    const ColourRules& Rules() const { return m_rules; }
    const RulesScore& Score() const { return m_score; }

    // The score with box `box` replaced by `moved`, which differs from it on
    // one axis and lies within the envelope; Commit keeps it.
    RulesScore TryBox(std::size_t box, const ColourBox& moved);
    // Keeps the move last tried.
    void Commit();

    // The score with these thresholds instead; CommitThresholds keeps them.
    RulesScore TryThresholds(std::int32_t busyAbove, int smallestRejectedRadius);
    void CommitThresholds(std::int32_t busyAbove, int smallestRejectedRadius);

private:
    // A pixel passed over by a move: entering the box (+1) or leaving it (-1).
    struct Passed {
        std::uint32_t pixel;
        int change;
    };

    void CollectPassed(const ColourBox& from, const ColourBox& to);
    bool Agrees(std::size_t frame, const std::int32_t* sumX, const std::int32_t* sumY);

    const AgreementProbe& m_probe;
    ColourRules m_rules;
    RulesScore m_score;
    std::vector<std::uint8_t> m_cover;   // per kept pixel, the boxes holding it
    std::vector<std::int32_t> m_sumX;    // per frame, FrameWidth entries
    std::vector<std::int32_t> m_sumY;    // per frame, FrameHeight entries
    std::vector<std::uint8_t> m_agrees;  // per frame
    CogResult m_result;                  // reused for judging
    // The move last tried: its box, the pixels it passes over, the frames
    // whose matches change with their new agreement, and its score.
    std::size_t m_triedBox = 0;
    ColourBox m_triedMoved;
    std::vector<Passed> m_passed;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> m_triedFrames;
    RulesScore m_triedScore;
    std::vector<std::uint32_t> m_touched;  // per frame, the try that last touched it + 1
    std::uint32_t m_tries = 0;
};
