// kalun-frame report against kalun-frame scan --json over the same 10,000
// synthetic frames, both run as the tool runs them (its command line parsed
// in this process, output to /dev/null), on every core and timed by the wall
// clock. The report scans once with two rule sets, draws the worst frames and
// writes one page; the scan formats a JSON line per frame.
#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FrameFolder.h"
#include "ReportCommand.h"
#include "ScanCommand.h"
#include "SynthFolder.h"

namespace {

// The folder of the synthetic frames, which its sources all lie in.
std::string SynthFolderPath()
{
    return std::filesystem::path(benchframes::SynthFolder::Get().Sources().front().path).parent_path().string();
}

// Runs kalun-frame with `arguments` in this process, its standard output gone.
void RunTool(std::vector<std::string> arguments)
{
    CLI::App app("bench", "kalun-frame");
    AddScanCommand(app);
    AddReportCommand(app);
    app.require_subcommand(1);
    std::ofstream nowhere("/dev/null");
    std::streambuf* const standardOutput = std::cout.rdbuf(nowhere.rdbuf());
    std::reverse(arguments.begin(), arguments.end());
    try {
        app.parse(arguments);
    } catch (...) {
        std::cout.rdbuf(standardOutput);
        throw;
    }
    std::cout.rdbuf(standardOutput);
}

void BM_ScanJsonCommand(benchmark::State& state)
{
    const std::string folder = SynthFolderPath();
    for (auto _ : state)
        RunTool({"scan", folder, "--json"});
    state.SetItemsProcessed(state.iterations() * benchframes::SynthFolderFrames);
}
BENCHMARK(BM_ScanJsonCommand)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReportCommand(benchmark::State& state)
{
    const std::string folder = SynthFolderPath();
    const std::string page = (std::filesystem::temp_directory_path() / "kalun-bench-report.html").string();
    const long peakBefore = benchframes::PeakResidentKiB();
    for (auto _ : state)
        RunTool({"report", folder, "--html", page});
    state.SetItemsProcessed(state.iterations() * benchframes::SynthFolderFrames);
    state.counters["PageKiB"] = static_cast<double>(std::filesystem::file_size(page)) / 1024;
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
    std::filesystem::remove(page);
}
BENCHMARK(BM_ReportCommand)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
