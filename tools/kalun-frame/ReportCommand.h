#pragma once

namespace CLI {
class App;
}

// kalun-frame report DIR|FRAME... --html OUT.html [--rules FILE] [--against FILE]
//     [--tolerance PX] [--threads N] [--junit FILE]
void AddReportCommand(CLI::App& app);
