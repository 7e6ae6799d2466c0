#pragma once

namespace CLI {
class App;
}

// kalun-frame rules show FILE | rules export FILE --c OUT.h (and rules fit)
void AddRulesCommand(CLI::App& app);
