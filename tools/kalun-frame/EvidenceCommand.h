#pragma once

namespace CLI {
class App;
}

// kalun-frame evidence FRAME OUT.png|OUT.ppm [--scale N] [--rules FILE]
void AddEvidenceCommand(CLI::App& app);
