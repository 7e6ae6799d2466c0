#include "BoxSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "CellSums.h"

namespace {

// Background weights tried: from "a background pixel costs about what a target
// pixel gains" up to "almost no background pixel is worth taking". Which one
// suits a recording depends on how its stray pixels lie, which only the
// detector's agreement tells, so the fit tries them all.
constexpr std::array<double, 5> BackgroundWeights{1, 4, 16, 64, 256};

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
