// kalun-frame report against kalun-frame scan --json over the same 10,000
// synthetic frames, both run as the tool runs them (its command line parsed
// in this process, output to /dev/null), on every core and timed by the wall
// clock. The report scans once with two rule sets, draws the worst frames and
// writes one page; the scan formats a JSON line per frame. With --light the
// report also re-lights a sample of the frames.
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

// Runs the report with `options` after the folder and the page, and counts
// the page's size and the growth of the peak memory.
void RunReport(benchmark::State& state, const std::vector<std::string>& options)
{
    const std::string folder = SynthFolderPath();
    const std::string page = (std::filesystem::temp_directory_path() / "kalun-bench-report.html").string();
    std::vector<std::string> arguments{"report", folder, "--html", page};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const long peakBefore = benchframes::PeakResidentKiB();
    for (auto _ : state)
        RunTool(arguments);
    state.SetItemsProcessed(state.iterations() * benchframes::SynthFolderFrames);
    state.counters["PageKiB"] = static_cast<double>(std::filesystem::file_size(page)) / 1024;
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
    std::filesystem::remove(page);
}

void BM_ReportCommand(benchmark::State& state)
{
    RunReport(state, {});
}
BENCHMARK(BM_ReportCommand)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same with the figures under light: 600 of the frames read again and
// re-lit at five lights for each rule set.
void BM_ReportCommandUnderLight(benchmark::State& state)
{
    RunReport(state, {"--light", "0.35,1.2,-0.25,0.1"});
}
BENCHMARK(BM_ReportCommandUnderLight)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
