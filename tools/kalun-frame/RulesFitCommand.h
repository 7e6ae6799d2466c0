#pragma once

namespace CLI {
class App;
}

// kalun-frame rules fit DIR|FRAME... --out FILE [--boxes N] [--hold-out-every N]
// [--tolerance PX] [--threads N]
void AddRulesFitCommand(CLI::App& rules);
