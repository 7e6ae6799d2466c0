#pragma once

namespace CLI {
class App;
}

// kalun-frame import IMAGE OUT.bin [--circle X,Y,R]
void AddImportCommand(CLI::App& app);
