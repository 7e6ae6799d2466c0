#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "Circle.h"

namespace CLI {
class App;
}

// The stored circle beside the detector's result for one frame file.
struct CogReport {
    std::string file;
    std::uintmax_t size = 0;  // the file's length in bytes
    Circle circle;            // stored in the trailer
    Circle cog;               // CogX, CogY, CogR
    std::vector<std::int32_t> sumX;
    std::vector<std::int32_t> sumY;
};

// Loads `path` and runs the detector with `rules` on it; throws ToolError when
// it cannot be read.
CogReport MakeCogReport(const std::string& path, const ColourRules& rules = DeviceColourRules());

// "f.bin: circle X 12 Y 34 R 5, cog X 25 Y 34 R 5"
std::string CogLine(const CogReport& report);

// {"file", "size", "circle": {"x", "y", "r"}, "cog": {"x", "y", "r"}, "sumX": [...], "sumY": [...]}
nlohmann::ordered_json CogJson(const CogReport& report);

// One line of JSON; bytes of the file name that are not UTF-8 become U+FFFD.
std::string CogJsonLine(const CogReport& report);

// kalun-frame cog FRAME... [--json] [--rules FILE]
void AddCogCommand(CLI::App& app);
