/*
 * Holds the colour rules and answers questions about them in two ways. The box functions compare a
 * pixel with each range in turn and can say which box or bound decided; the tables answer from
 * three lookups joined by AND. Both agree only for a valid rules set, so RulesProblem comes before
 * the tables are built.
 */
#include "ColourRules.h"

#include <algorithm>

namespace {

constexpr ColourBox LitBox{{50, 255}, {69, 103}, {97, 129}};
constexpr ColourBox HighlightBox{{140, 255}, {85, 115}, {70, 100}};

// "luma 30 < 50" or "luma 30 > 20" for a sample outside its range; "" inside.
std::string OutsideRange(const char* sample, const ColourRange& range, std::uint8_t value)
{
    if (value < range.Low)
        return std::string(sample) + " " + std::to_string(value) + " < " + std::to_string(range.Low);
    if (value > range.High)
        return std::string(sample) + " " + std::to_string(value) + " > " + std::to_string(range.High);
    return {};
}

std::string InvertedRange(const char* sample, const ColourRange& range)
{
    if (range.Low <= range.High)
        return {};
    return std::string(sample) + " " + std::to_string(range.Low) + " > " + std::to_string(range.High) +
           " (low above high)";
}

std::string OutsideThresholdRange(const char* key, long long value, long long most)
{
    if (value >= 0 && value <= most)
        return {};
    return std::string(key) + " " + std::to_string(value) + " is outside 0.." + std::to_string(most);
}

void SetBits(ColourTables::Table& table, const ColourRange& range, std::uint8_t bit)
{
    // The counter is an int because a byte would wrap from 255 to 0 and never pass a High of 255.
    // An inverted range sets no bits.
    for (int value = range.Low; value <= range.High; ++value)
        table[static_cast<std::size_t>(value)] |= bit;
}

}  // namespace

ColourRules DeviceColourRules()
{
    return ColourRules{{LitBox, HighlightBox}, DefaultBusyAbove, DefaultSmallestRejectedRadius};
}

int HoldingBox(const ColourRules& rules, std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    // Boxes may overlap, and the lowest index wins: luma 150, U 90, V 98 lies in both device boxes
    // and gives 0.
    const auto holding = std::find_if(rules.Boxes.begin(), rules.Boxes.end(),
                                      [&](const ColourBox& box) { return box.Holds(luma, u, v); });
    return holding == rules.Boxes.end() ? -1 : static_cast<int>(holding - rules.Boxes.begin());
}

std::string RangeText(const ColourRange& range)
{
    return std::to_string(range.Low) + "-" + std::to_string(range.High);
}

std::string FirstFailingBound(const ColourBox& box, std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    if (std::string failure = OutsideRange("luma", box.Luma, luma); !failure.empty())
        return failure;
    if (std::string failure = OutsideRange("U", box.U, u); !failure.empty())
        return failure;
    return OutsideRange("V", box.V, v);
}

std::string RulesProblem(const ColourRules& rules)
{
    if (rules.Boxes.empty())
        return "no rules";
    // The tables have one bit per box in a byte, so a ninth box could never match there.
    if (rules.Boxes.size() > MaxColourBoxes)
        return "more than " + std::to_string(MaxColourBoxes) + " rules";
    for (std::size_t i = 0; i < rules.Boxes.size(); ++i) {
        const ColourBox& box = rules.Boxes[i];
        // Within a rule the order is luma, U, V, so the first inverted range is the one reported.
        for (const std::string& inverted :
             {InvertedRange("luma", box.Luma), InvertedRange("U", box.U), InvertedRange("V", box.V)})
            if (!inverted.empty())
                return "rule " + std::to_string(i + 1) + ": " + inverted;
    }
    if (std::string problem = OutsideThresholdRange("busyAbove", rules.BusyAbove, MaxBusyAbove); !problem.empty())
        return problem;
    return OutsideThresholdRange("smallestRejectedRadius", rules.SmallestRejectedRadius, MaxSmallestRejectedRadius);
}

ColourTables::ColourTables(const ColourRules& rules)
{
    const std::size_t boxes = std::min(rules.Boxes.size(), MaxColourBoxes);
    for (std::size_t i = 0; i < boxes; ++i) {
        // Box i owns bit i in all three tables, so a shared bit means one box holds all three
        // samples. With the device's rules m_luma[60] is 1 (lit only) and m_luma[150] is 3 (both).
        const auto bit = static_cast<std::uint8_t>(1u << i);
        SetBits(m_luma, rules.Boxes[i].Luma, bit);
        SetBits(m_u, rules.Boxes[i].U, bit);
        SetBits(m_v, rules.Boxes[i].V, bit);
    }
}
