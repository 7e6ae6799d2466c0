/*
 * Writes a set of colour rules as the text of a C header. The boxes are first turned into one byte
 * table per sample, and the header then gets a comment listing the boxes, the two thresholds as
 * macros, the three tables and a matching macro. The result is only returned as a string; saving
 * it is up to the caller.
 */
#include "RulesExport.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr std::size_t EntriesPerLine = 16;

// The name as a C comment can hold it: '*' could close the comment or open a
// nested one, '?' could start a trigraph and '\' join lines, and only
// printable ASCII is kept; anything else becomes '_'.
std::string CommentSafe(const std::string& text)
{
    std::string safe;
    for (const char c : text)
        safe += c >= ' ' && c <= '~' && c != '*' && c != '?' && c != '\\' ? c : '_';
    return safe;
}

// Five characters hold "0x", two digits and the closing zero, which is enough for any byte.
std::string Hex(std::uint8_t value)
{
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The array size is written as a fixed 256, so the table must have that many entries. At 16 to a
// line the last line is full and ends in a newline before the closing brace.
std::string TableDefinition(const char* name, const ColourTables::Table& table)
{
    std::string text = "static const unsigned char " + std::string(name) + "[256] = {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        text += (i % EntriesPerLine == 0 ? "    " : " ") + Hex(table[i]);
        if (i + 1 < table.size())
            text += ",";
        if (i % EntriesPerLine == EntriesPerLine - 1)
            text += "\n";
    }
    return text + "};\n\n";
}

}  // namespace

std::string RulesCHeader(const ColourRules& rules, const std::string& rulesName)
{
    const ColourTables tables(rules);
    std::string text = "/* Target colour rules for the camera, exported from " + CommentSafe(rulesName) + ".\n";
    // Boxes count from 1 and bits from 0, so box 3 is bit 2, or 0x04 in the tables.
    for (std::size_t i = 0; i < rules.Boxes.size(); ++i) {
        const ColourBox& box = rules.Boxes[i];
        text += " * Box " + std::to_string(i + 1) + " (bit " + std::to_string(i) + "): luma " + RangeText(box.Luma) +
                ", U " + RangeText(box.U) + ", V " + RangeText(box.V) + "\n";
    }
    text += " * Each table entry has bit i set when box i + 1 holds that byte value\n"
            " * for its sample; a pixel matches when its three entries share a bit.\n"
            " */\n"
            "#ifndef KALUN_RULES_H\n"
            "#define KALUN_RULES_H\n\n";
    text += "/* A column or row is busy when it holds more matches than this. */\n"
            "#define KALUN_BUSY_ABOVE " + std::to_string(rules.BusyAbove) + "\n"
            "/* A blob whose radius is at most this is too small to count. */\n"
            "#define KALUN_SMALLEST_REJECTED_RADIUS " + std::to_string(rules.SmallestRejectedRadius) + "\n\n";
    text += TableDefinition("KalunLumaRules", tables.Luma());
    text += TableDefinition("KalunURules", tables.U());
    text += TableDefinition("KalunVRules", tables.V());
    // With entries 0x03, 0x02 and 0x06 the AND leaves 0x02, so box 2 holds the pixel; entries
    // without a common bit give 0. The arguments index the tables directly and must lie in 0..255.
    text += "/* Non-zero when some box holds the pixel with luma l, U u and V v (bytes). */\n"
            "#define KALUN_MATCHES(l, u, v) \\\n"
            "    ((KalunLumaRules[(l)] & KalunURules[(u)] & KalunVRules[(v)]) != 0)\n\n"
            "#endif /* KALUN_RULES_H */\n";
    return text;
}
