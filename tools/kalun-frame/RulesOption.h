#pragma once

#include <string>

#include "ColourRules.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Adds --rules FILE to `command`, storing the path in `path`.
CLI::Option* AddRulesOption(CLI::App& command, std::string& path);

// The rules of --rules: the device's rules when `path` is empty, otherwise
// those of the rules file. Throws ToolError (bad arguments) naming the file
// and the problem when it cannot be read or is not a good rules file.
ColourRules RulesFromFileOrDevice(const std::string& path);
