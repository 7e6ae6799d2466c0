#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

// The one line the tool prints for a command line the parser refused, in the
// tool's own words: an unknown command or option, an unexpected argument, an
// option given twice or without its value, a missing argument. `app` is the
// whole command line's parser after the failed parse.
std::string CommandLineMessage(const CLI::App& app, const CLI::ParseError& error);
