/*
 * Turns a failed parse into one line in the tool's own words. CommandLineMessage finds the deepest
 * command that was named, then sorts the failure: a missing command, leftover words, a wrong
 * number of values, or else the parser's own text. The parse must have run already, because the
 * named commands and the leftover words are read from the parser. A missing command is answered
 * with the list of commands, the other failures with a help hint.
 */
#include "CommandLineMessage.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace {

// The deepest command the command line named ("kalun-frame", "rules", "fit").
const CLI::App& ChosenCommand(const CLI::App& app)
{
    const CLI::App* command = &app;
    // Without an argument get_subcommands gives the commands that were parsed; with an empty
    // filter, as in CommandNames, it gives those that are defined.
    while (!command->get_subcommands().empty())
        command = command->get_subcommands().front();
    return *command;
}

std::string CommandPath(const CLI::App& command)
{
    // The recursion puts the topmost name first: "kalun-frame rules fit".
    const CLI::App* parent = command.get_parent();
    return (parent ? CommandPath(*parent) + " " : "") + command.get_name();
}

std::string HelpHint(const CLI::App& command)
{
    return " (see " + CommandPath(command) + " --help)";
}

std::string CommandNames(const CLI::App& command)
{
    std::string names;
    for (const CLI::App* sub : command.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

std::string Quoted(const std::string& word)
{
    return "\"" + word + "\"";
}

// A command that has commands of its own and was given none.
std::string MissingCommand(const CLI::App& command, const std::vector<std::string>& leftOver)
{
    const std::string names = "; the commands are " + CommandNames(command);
    if (leftOver.empty())
        return (command.get_parent() ? command.get_name() + " needs a command" : "a command is required") + names;
    const std::string& word = leftOver.front();
    return (word.starts_with('-') ? "unknown option " : "unknown command ") + Quoted(word) + names;
}

std::string UnexpectedWords(const std::vector<std::string>& leftOver)
{
    const std::string& first = leftOver.front();
    // Only the first word is named here, since the words after an unknown option may be its
    // values.
    if (first.starts_with('-'))
        return "unknown option " + Quoted(first);
    std::string words;
    for (const std::string& word : leftOver)
        words += (words.empty() ? "" : " ") + Quoted(word);
    return (leftOver.size() == 1 ? "unexpected argument " : "unexpected arguments ") + words;
}

// The parser's "NAME: At Most 1 required but received 2" and "NAME: 1
// required TEXT missing" say an option came twice or came without its value.
std::string ValueCountProblem(const std::string& text)
{
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos)
        return text;
    // For "--rules: 1 required TEXT missing" the name is "--rules" and the ending gives "--rules
    // needs a value".
    const std::string name = text.substr(0, colon);
    if (text.find("At Most", colon) != std::string::npos)
        return name + " is given more than once";
    if (text.ends_with("missing"))
        return name + " needs a value";
    return text;
}

}  // namespace

std::string CommandLineMessage(const CLI::App& app, const CLI::ParseError& error)
{
    const CLI::App& command = ChosenCommand(app);
    // Commands below the chosen one mean that none of them was named. This is tested before the
    // error's type, so it wins over whatever the parser complained about.
    const bool commandMissing = !command.get_subcommands({}).empty();
    if (commandMissing)
        return MissingCommand(command, command.remaining());
    const std::vector<std::string> leftOver = app.remaining(true);
    // UnexpectedWords reads the first word, so it must not get an empty list.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && !leftOver.empty())
        return UnexpectedWords(leftOver) + HelpHint(command);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        return ValueCountProblem(error.what()) + HelpHint(command);
    return error.what() + HelpHint(command);
}
