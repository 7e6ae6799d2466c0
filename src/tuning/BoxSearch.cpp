#include "BoxSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "CellSums.h"

namespace {

// Background weights tried: from "a background pixel costs about what a target
// pixel gains" up to "almost no background pixel is worth taking". Which one
// suits a recording depends on how its stray pixels lie, which only the
// detector's agreement tells, so the fit tries them all.
constexpr std::array<double, 5> BackgroundWeights{1, 4, 16, 64, 256};
// Background weights of the boxes that tile the target by luma slices: a
// slice holds few of the target's pixels, so fewer of the background's are
// worth taking than for one box over all of them.
constexpr std::array<double, 3> SliceWeights{2, 8, 32};

// A bound stops moving well before this; the cap only guards against two
// equally good places taking turns.
constexpr int MaxSweeps = 32;

// Target and background counts, summed over boxes.
struct CountSums {
    CountSums() = default;
    CountSums(const std::vector<std::uint64_t>& targetCounts, const std::vector<std::uint64_t>& backgroundCounts)
        : target(targetCounts), background(backgroundCounts)
    {
    }

    CellSums target;
    CellSums background;
};

class BoxScore {
public:
    BoxScore(const CountSums& sums, double weight) : m_sums(sums), m_weight(weight) {}

    double operator()(const CellBox& box) const
    {
        return static_cast<double>(m_sums.target.Sum(box)) - m_weight * static_cast<double>(m_sums.background.Sum(box));
    }

private:
    const CountSums& m_sums;
    double m_weight;
};

// Moves one bound (the low one when `low`) of `axis` to the middle of its best
// places; returns whether it moved.
bool PlaceBound(const BoxScore& score, CellBox& box, int axis, bool low)
{
    int& bound = low ? box.low[axis] : box.high[axis];
    const int first = low ? 0 : box.low[axis];
    const int last = low ? box.high[axis] : CellsOnAxis[axis] - 1;
    const int original = bound;
    double best = 0;
    std::vector<int> bestPlaces;
    for (int place = first; place <= last; ++place) {
        bound = place;
        const double value = score(box);
        if (bestPlaces.empty() || value > best) {
            best = value;
            bestPlaces.assign(1, place);
        } else if (value == best) {
            bestPlaces.push_back(place);
        }
    }
    bound = bestPlaces[bestPlaces.size() / 2];
    return bound != original;
}

CellBox GrowFrom(const BoxScore& score, std::size_t seed)
{
    const int v = static_cast<int>(seed % ChromaCells);
    const int u = static_cast<int>(seed / ChromaCells % ChromaCells);
    const int l = static_cast<int>(seed / (std::size_t{ChromaCells} * ChromaCells));
    CellBox box{{l, u, v}, {l, u, v}};
    for (int sweep = 0; sweep < MaxSweeps; ++sweep) {
        bool moved = false;
        for (int axis = 0; axis < CellAxes; ++axis) {
            moved = PlaceBound(score, box, axis, true) || moved;
            moved = PlaceBound(score, box, axis, false) || moved;
        }
        if (!moved)
            break;
    }
    return box;
}

// The cell of the best score, or CellCount when none scores above 0.
std::size_t BestSeed(const std::vector<std::uint64_t>& target, const std::vector<std::uint64_t>& background,
                     double weight)
{
    std::size_t seed = CellCount;
    double best = 0;
    for (std::size_t cell = 0; cell < CellCount; ++cell) {
        const double value = static_cast<double>(target[cell]) - weight * static_cast<double>(background[cell]);
        if (value > best) {
            best = value;
            seed = cell;
        }
    }
    return seed;
}

// The box over luma cells lumaLow..lumaHigh whose U and V bounds take the
// best score, grown from the best column of cells; none when no column
// scores above 0.
std::optional<CellBox> GrowInSlice(const BoxScore& score, int lumaLow, int lumaHigh)
{
    std::optional<CellBox> box;
    double best = 0;
    for (int u = 0; u < ChromaCells; ++u) {
        for (int v = 0; v < ChromaCells; ++v) {
            const CellBox column{{lumaLow, u, v}, {lumaHigh, u, v}};
            if (const double value = score(column); value > best) {
                best = value;
                box = column;
            }
        }
    }
    for (int sweep = 0; box && sweep < MaxSweeps; ++sweep) {
        bool moved = false;
        for (const int axis : {UAxis, VAxis}) {
            moved = PlaceBound(score, *box, axis, true) || moved;
            moved = PlaceBound(score, *box, axis, false) || moved;
        }
        if (!moved)
            break;
    }
    return box;
}

// Per luma cell, the target pixels of the cells holding more of them than
// of the background: where along luma the target's colour is found.
std::array<std::uint64_t, LumaCells> TargetLumaProfile(const ColourHistogram& histogram)
{
    std::array<std::uint64_t, LumaCells> profile{};
    for (std::size_t cell = 0; cell < CellCount; ++cell)
        if (histogram.Target()[cell] > histogram.Background()[cell])
            profile[cell / (std::size_t{ChromaCells} * ChromaCells)] += histogram.Target()[cell];
    return profile;
}

// `slices` consecutive stretches of luma cells, each holding about an equal
// share of the profile; fewer when the profile spans fewer cells.
std::vector<std::pair<int, int>> LumaSlices(const std::array<std::uint64_t, LumaCells>& profile, std::size_t slices)
{
    std::uint64_t total = 0;
    for (const std::uint64_t count : profile)
        total += count;
    std::vector<std::pair<int, int>> stretches;
    std::uint64_t sum = 0;
    int first = -1;
    for (int cell = 0; cell < LumaCells && total > 0; ++cell) {
        if (profile[static_cast<std::size_t>(cell)] == 0 && first < 0)
            continue;
        first = first < 0 ? cell : first;
        sum += profile[static_cast<std::size_t>(cell)];
        const std::size_t filled = static_cast<std::size_t>(sum * slices / total);
        if (filled > stretches.size() || sum == total) {
            stretches.emplace_back(first, cell);
            first = -1;
            if (sum == total)
                break;
        }
    }
    return stretches;
}

void ClearBox(std::vector<std::uint64_t>& counts, const CellBox& box)
{
    for (int l = box.low[LumaAxis]; l <= box.high[LumaAxis]; ++l)
        for (int u = box.low[UAxis]; u <= box.high[UAxis]; ++u)
            for (int v = box.low[VAxis]; v <= box.high[VAxis]; ++v)
                counts[CellAt(l, u, v)] = 0;
}

// Grows the boxes for one weight after another in the same working memory:
// the sums of the whole histogram, which every weight's first box uses, and
// the counts no box holds yet with their sums. Fresh memory costs more to
// touch than the search costs to run.
class BoxGrower {
public:
    explicit BoxGrower(const ColourHistogram& histogram)
        : m_histogram(histogram), m_wholeSums(histogram.Target(), histogram.Background())
    {
    }

    std::vector<CellBox> Grow(std::size_t maxBoxes, double backgroundWeight)
    {
        std::vector<CellBox> boxes;
        while (boxes.size() < maxBoxes) {
            const bool first = boxes.empty();
            const std::vector<std::uint64_t>& target = first ? m_histogram.Target() : m_target;
            const std::vector<std::uint64_t>& background = first ? m_histogram.Background() : m_background;
            const std::size_t seed = BestSeed(target, background, backgroundWeight);
            if (seed == CellCount)
                break;
            if (!first) {
                m_leftSums.target.Build(m_target);
                m_leftSums.background.Build(m_background);
            }
            boxes.push_back(GrowFrom(BoxScore(first ? m_wholeSums : m_leftSums, backgroundWeight), seed));
            if (first) {
                m_target.assign(target.begin(), target.end());
                m_background.assign(background.begin(), background.end());
            }
            ClearBox(m_target, boxes.back());
            ClearBox(m_background, boxes.back());
        }
        return boxes;
    }

private:
    const ColourHistogram& m_histogram;
    CountSums m_wholeSums;
    CountSums m_leftSums;
    std::vector<std::uint64_t> m_target;
    std::vector<std::uint64_t> m_background;
};

}  // namespace

std::vector<CellBox> GrowBoxes(const ColourHistogram& histogram, std::size_t maxBoxes, double backgroundWeight)
{
    return BoxGrower(histogram).Grow(maxBoxes, backgroundWeight);
}

std::vector<ColourRules> CandidateRules(const ColourHistogram& histogram, std::size_t maxBoxes)
{
    BoxGrower grower(histogram);
    std::vector<ColourRules> candidates;
    for (const double weight : BackgroundWeights) {
        const std::vector<CellBox> boxes = grower.Grow(maxBoxes, weight);
        ColourRules rules;
        for (const CellBox& box : boxes) {
            rules.Boxes.push_back(ToColourBox(box));
            if (std::find(candidates.begin(), candidates.end(), rules) == candidates.end())
                candidates.push_back(rules);
        }
    }
    return candidates;
}

std::vector<ColourRules> SliceCandidates(const ColourHistogram& histogram, std::size_t maxBoxes)
{
    const CountSums sums(histogram.Target(), histogram.Background());
    const std::array<std::uint64_t, LumaCells> profile = TargetLumaProfile(histogram);
    std::vector<ColourRules> candidates;
    for (std::size_t slices = 1; slices <= maxBoxes; ++slices) {
        for (const double weight : SliceWeights) {
            ColourRules rules;
            for (const auto& [lumaLow, lumaHigh] : LumaSlices(profile, slices))
                if (const std::optional<CellBox> box = GrowInSlice(BoxScore(sums, weight), lumaLow, lumaHigh))
                    rules.Boxes.push_back(ToColourBox(*box));
            if (!rules.Boxes.empty() && std::find(candidates.begin(), candidates.end(), rules) == candidates.end())
                candidates.push_back(std::move(rules));
        }
    }
    return candidates;
}
