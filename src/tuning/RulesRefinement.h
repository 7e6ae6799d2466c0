#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>

#include "AgreementProbe.h"
#include "ColourRules.h"

// What the refinement may change besides the boxes' bounds.
struct RefineLimits {
    bool thresholds = false;  // also busyAbove (1 to 12) and smallestRejectedRadius (0 to 6)
};
inline constexpr int LeastBusyAbove = 1, MostBusyAbove = 12;
inline constexpr int MostSmallestRejectedRadius = 6;

// Rules and their score on the probe's frames.
struct ScoredRules {
    ColourRules rules;
    RulesScore score;
};

// Moves one bound of one box at a time, or both bounds of one of its ranges
// (and, within `limits`, a threshold) by each of `steps` levels in turn,
// keeping each move that raises the detector's score on the probe's frames,
// until no move does.
// Bounds stay within the probe's envelope. Judging by the detector's own
// agreement, not by pixel counts, lets a box take a scattered background
// colour the detector forgives, and keeps it from one that makes a blob.
// A stop request ends it early with the best rules so far. `done(units)` is
// told of each box tried in a sweep, and of the sweeps a step leaves out when
// no move helps any more, RefineUnits in all unless stopped.
ScoredRules RefineRules(const AgreementProbe& probe, const ColourRules& start, const RefineLimits& limits,
                        std::span<const int> steps, std::stop_token stop,
                        const std::function<void(std::size_t units)>& done = {});

// The units RefineRules reports for `start` over `steps`: a box of a sweep each.
std::size_t RefineUnits(const ColourRules& start, std::span<const int> steps);

// Steps in levels: the coarse ones cross the gaps a search over cells
// leaves, the fine ones place a bound on the exact level.
inline constexpr std::array<int, 2> CoarseSteps{8, 4};
inline constexpr std::array<int, 2> FineSteps{2, 1};
inline constexpr std::array<int, 4> AllSteps{8, 4, 2, 1};

// Leaves out, one after the other, each box without which the detector
// agrees on as many of the probe's frames: fewer boxes when they do as well.
ScoredRules DropUnneededBoxes(const AgreementProbe& probe, ScoredRules rules, unsigned workers);
