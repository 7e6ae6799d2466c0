/*
 * Lays out colour rules as fixed-width text: one formatter builds the heading and the numbered box
 * rows, so the columns line up, and the two thresholds follow as plain lines.
 */
#include "RulesTable.h"

#include <cstdio>

#include "DescribeRejection.h"

namespace {

std::string Row(const std::string& box, const std::string& luma, const std::string& u, const std::string& v)
{
    // Widths are minimums, so a longer cell pushes later ones right; snprintf cuts at 79
    // characters.
    char line[80];
    std::snprintf(line, sizeof line, "%-5s %-9s %-9s %s\n", box.c_str(), luma.c_str(), u.c_str(), v.c_str());
    return line;
}

}  // namespace

std::string RulesTable(const ColourRules& rules)
{
    std::string text = Row("box", "luma", "U", "V");
    for (std::size_t i = 0; i < rules.Boxes.size(); ++i) {
        const ColourBox& box = rules.Boxes[i];
        text += Row(std::to_string(i + 1), RangeText(box.Luma), RangeText(box.U), RangeText(box.V));
    }
    text += "busy above: " + MatchCount(rules.BusyAbove) + " in a column or row\n";
    text += "smallest rejected radius: " + std::to_string(rules.SmallestRejectedRadius) + "\n";
    return text;
}
