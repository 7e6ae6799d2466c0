#pragma once

#include <cstdint>

#include "CogResult.h"
#include "ColourRules.h"
#include "FrameData.h"

// The detector's counting and judging: the entry points that fill a CogResult.

// Classifies `frame` as a width x height image with `tables` and works out
// the counts, runs, circle and reasons by `rules`' thresholds. Reuses
// `result`'s storage, so a caller repeating it allocates nothing; `result`
// must be new or as an earlier CountCog left it.
void CountCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, const ColourRules& rules,
              const ColourTables& tables, CogResult& result);

// The second half of CountCog, for a caller that counted the matches itself:
// from `result.SumX` and `SumY` (one entry per column and per row of a frame
// that fits), the runs, circle and reasons by `rules`' thresholds.
void JudgeCounts(const ColourRules& rules, CogResult& result);

// The same, building the tables from `rules` (which must be valid).
CogResult CountCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, const ColourRules& rules);
