#pragma once

#include <optional>
#include <string>

#include "ColourRules.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Adds --rules FILE to `command`, storing the path in `path`; an empty name is
// refused (bad arguments) rather than taken for "the device's rules".
CLI::Option* AddRulesOption(CLI::App& command, std::optional<std::string>& path);

// The rules of the rules file at `path`. Throws ToolError (bad arguments)
// naming the file and the problem when it cannot be read or is not a good
// rules file.
ColourRules RulesFromFile(const std::string& path);

// The device's rules when no file is named, otherwise RulesFromFile.
ColourRules RulesFromFileOrDevice(const std::optional<std::string>& path);
