#include "RulesOption.h"

#include <CLI/CLI.hpp>

#include "RulesFile.h"
#include "ToolError.h"

CLI::Option* AddRulesOption(CLI::App& command, std::string& path)
{
    return command.add_option("--rules", path, "colour rules file (JSON) instead of the device's rules");
}

ColourRules RulesFromFileOrDevice(const std::string& path)
{
    if (path.empty())
        return DeviceColourRules();
    RulesFileResult read = ReadRulesFile(path);
    if (!read.Rules)
        throw ToolError(read.Error, ExitBadArguments);
    return *read.Rules;
}
