// kalun-frame report against kalun-frame scan --json over the same 10,000
// synthetic frames, both run as the tool runs them (its command line parsed
// in this process, output to /dev/null), on every core and timed by the wall
// clock. The report scans once with two rule sets, draws the worst frames and
// writes one page; the scan formats a JSON line per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameFolder.h"
#include "KalunFrame.h"
#include "SynthFolder.h"

namespace {

// The folder of the synthetic frames, which its sources all lie in.
std::string SynthFolderPath()
{
    return std::filesystem::path(benchframes::SynthFolder::Get().Sources().front().path).parent_path().string();
}

// Runs kalun-frame with `arguments` in this process, its standard output
// gone; a run that fails stops the benchmark.
void RunTool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "kalun-frame");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::ofstream nowhere("/dev/null");
    std::streambuf* const standardOutput = std::cout.rdbuf(nowhere.rdbuf());
    const int exitCode = RunKalunFrame(static_cast<int>(arguments.size()), argv.data());
    std::cout.rdbuf(standardOutput);
    if (exitCode != 0)
        throw std::runtime_error("kalun-frame " + arguments[1] + " exited with " + std::to_string(exitCode));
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
