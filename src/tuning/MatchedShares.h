#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "Circle.h"
#include "ColourRules.h"
#include "FrameData.h"

// The luma bands in which the fit says where rules miss: 0-79 (shade),
// 80-119, 120-179 (the lit body), 180-255 (towards the highlight). Band b
// holds luma LumaBandEdges[b] up to LumaBandEdges[b + 1] - 1.
inline constexpr std::array<int, 5> LumaBandEdges{0, 80, 120, 180, 256};
inline constexpr std::size_t LumaBands = LumaBandEdges.size() - 1;

// Which pixels rules match: of the target pixels (inside the stored
// circles) in each luma band, and of all other pixels, the share matched.
struct MatchedShares {
    std::array<double, LumaBands> target{};  // 0 for a band without target pixels
    std::array<std::size_t, LumaBands> targetPixels{};
    double other = 0;
    std::size_t otherPixels = 0;
};

// The shares `rules` match on `frames`, each pixel read as the detector reads it.
MatchedShares MatchedSharesOf(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                              const ColourRules& rules);
