/*
 * Groups the subcommands that work on colour rules files. Two are implemented here: show prints a
 * file as a table, and export writes it as a C header; fit and map are registered through their
 * own functions. Each callback here holds its parsed arguments in a shared object and runs once
 * CLI11 has filled it.
 */
#include "RulesCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "CommandArguments.h"
#include "RulesExport.h"
#include "RulesFitCommand.h"
#include "RulesMapCommand.h"
#include "RulesOption.h"
#include "RulesTable.h"
#include "ToolOutput.h"

namespace {

struct RulesExportOptions {
    std::optional<std::string> rules;
    std::string header;
};

void RunExport(const RulesExportOptions& options)
{
    // The optional can be dereferenced untested because FILE is required: without it parsing fails
    // and the callback does not run.
    RefuseOverwritingInput(*options.rules, options.header);
    const ColourRules rules = RulesFromFile(*options.rules);
    const std::string text = RulesCHeader(rules, *options.rules);
    // The span views the characters of text without copying them, so text must live until
    // SaveBytes returns. It has been built in full by now, so a failure while building it leaves
    // no header behind.
    SaveBytes(options.header, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void AddShowCommand(CLI::App& rules)
{
    auto path = std::make_shared<std::optional<std::string>>();
    CLI::App* command = rules.add_subcommand("show", "the boxes and thresholds of a rules file as a table");
    AddPathOption(*command, "FILE", *path, "rules file (JSON)")->required();
    // The first star follows the shared pointer and the second opens the optional, which holds a
    // value because FILE is required.
    command->callback([path] { std::cout << RulesTable(RulesFromFile(**path)) << std::flush; });
}

void AddExportCommand(CLI::App& rules)
{
    auto options = std::make_shared<RulesExportOptions>();
    CLI::App* command = rules.add_subcommand("export", "the rules as a C89 header for the camera's firmware");
    AddPathOption(*command, "FILE", options->rules, "rules file (JSON)")->required();
    command->add_option("--c", options->header, "C header to write")->required();
    command->callback([options] { RunExport(*options); });
}

}  // namespace

void AddRulesCommand(CLI::App& app)
{
    CLI::App* rules = app.add_subcommand("rules", "show, export, fit or map colour rules files");
    // Exactly one subcommand must follow, so "rules" alone is a command-line error.
    rules->require_subcommand(1);
    AddShowCommand(*rules);
    AddExportCommand(*rules);
    AddRulesFitCommand(*rules);
    AddRulesMapCommand(*rules);
}
