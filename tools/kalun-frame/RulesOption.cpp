/*
 * Turns the --rules option into colour rules, read from the named file or taken from the device.
 */
#include "RulesOption.h"

#include <CLI/CLI.hpp>

#include "CommandArguments.h"
#include "RulesFile.h"
#include "ToolError.h"

CLI::Option* AddRulesOption(CLI::App& command, std::optional<std::string>& path)
{
    return AddPathOption(command, "--rules", path, "colour rules file (JSON) instead of the device's rules");
}

ColourRules RulesFromFile(const std::string& path)
{
    RulesFileResult read = ReadRulesFile(path);
    if (!read.Rules)
        throw ToolError(read.Error, ExitBadArguments);
    return *read.Rules;
}

ColourRules RulesFromFileOrDevice(const std::optional<std::string>& path)
{
    // A named file that cannot be used throws; it never falls back to the device's rules.
    return path ? RulesFromFile(*path) : DeviceColourRules();
}
