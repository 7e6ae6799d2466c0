#pragma once

namespace CLI {
class App;
}

// Adds `map` to the `rules` command: the light map of a rules file (and
// another to compare) on a recording's sample of frames.
void AddRulesMapCommand(CLI::App& rules);
