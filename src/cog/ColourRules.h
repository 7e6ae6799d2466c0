#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DetectorPixel.h"

// The largest value of a sample byte.
inline constexpr int ColourByteMax = 255;

// An inclusive range of one sample's byte values.
struct ColourRange {
    std::uint8_t Low = 0;
    std::uint8_t High = ColourByteMax;

    // Whether Low <= value <= High.
    bool Holds(std::uint8_t value) const { return value >= Low && value <= High; }

    friend bool operator==(const ColourRange&, const ColourRange&) = default;
};

// A box in YUV space: a pixel lies in it when each of its samples lies in that
// sample's range.
struct ColourBox {
    ColourRange Luma;
    ColourRange U;
    ColourRange V;

    // Whether all three ranges hold their sample.
    bool Holds(std::uint8_t luma, std::uint8_t u, std::uint8_t v) const
    {
        return Luma.Holds(luma) && U.Holds(u) && V.Holds(v);
    }

    friend bool operator==(const ColourBox&, const ColourBox&) = default;
};

// The per-byte tables give each box one bit of a byte.
inline constexpr std::size_t MaxColourBoxes = 8;

inline constexpr std::int32_t DefaultBusyAbove = 3;
inline constexpr int DefaultSmallestRejectedRadius = 2;

// What the detector counts as the target colour, and its two thresholds. A
// pixel matches when any box holds it.
struct ColourRules {
    std::vector<ColourBox> Boxes;  // 1 to MaxColourBoxes
    // A column or row is busy when it holds more matches than this.
    std::int32_t BusyAbove = DefaultBusyAbove;
    // A blob whose radius is at most this is too small to count (0, 0, 0).
    int SmallestRejectedRadius = DefaultSmallestRejectedRadius;

    friend bool operator==(const ColourRules&, const ColourRules&) = default;
};

// The device's two rules, lit and highlight: {luma 50-255, U 69-103, V 97-129}
// and {luma 140-255, U 85-115, V 70-100}, busy above 3, radius 2 rejected.
ColourRules DeviceColourRules();

// The index of the first box holding the pixel, or -1 when none does.
int HoldingBox(const ColourRules& rules, std::uint8_t luma, std::uint8_t u, std::uint8_t v);

// "50-255": a range as the rules' tables show it.
std::string RangeText(const ColourRange& range);

// The first bound of `box` the pixel breaks, in the order luma, U, V, e.g.
// "U 141 > 103" or "luma 30 < 50"; "" when the box holds the pixel.
std::string FirstFailingBound(const ColourBox& box, std::uint8_t luma, std::uint8_t u, std::uint8_t v);

// The largest thresholds a rules set may carry: counts and radii of a frame
// never exceed a byte.
inline constexpr std::int32_t MaxBusyAbove = 255;
inline constexpr int MaxSmallestRejectedRadius = 255;

// "" when `rules` can drive the detector; otherwise the first problem, e.g.
// "no rules", "more than 8 rules", "rule 2: luma 200 > 100 (low above high)",
// "busyAbove -1 is outside 0..255". Rules are numbered from 1.
std::string RulesProblem(const ColourRules& rules);

// The rules split by sample: for each byte value, bit i is set when box i's
// range for that sample holds it. A pixel matches when the three entries for
// its luma, U and V share a bit, which tests every box without a branch.
class ColourTables {
public:
    using Table = std::array<std::uint8_t, 256>;

    // `rules` must be valid (RulesProblem empty); boxes past MaxColourBoxes are ignored.
    explicit ColourTables(const ColourRules& rules);

    const Table& Luma() const { return m_luma; }
    const Table& U() const { return m_u; }
    const Table& V() const { return m_v; }

    // Whether some box holds the pixel.
    bool Matches(std::uint8_t luma, std::uint8_t u, std::uint8_t v) const
    {
        return (m_luma[luma] & m_u[u] & m_v[v]) != 0;
    }
    bool Matches(DetectorSample sample) const { return Matches(sample.Luma, sample.U, sample.V); }

    // How many boxes hold the pixel.
    int BoxesHolding(std::uint8_t luma, std::uint8_t u, std::uint8_t v) const
    {
        return std::popcount(static_cast<unsigned>(m_luma[luma] & m_u[u] & m_v[v]));
    }

private:
    Table m_luma{};
    Table m_u{};
    Table m_v{};
};
