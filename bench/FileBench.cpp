// The whole road of a frame from its file, against merely reading the file:
// for one file, and over a folder of 10,000 frames.
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>

#include "Cog06.h"
#include "CogPlots.h"
#include "ConvertFrame.h"
#include "FrameFile.h"
#include "FrameFolder.h"
#include "SampleFrame.h"

namespace {

// What the window does with a frame on Load and Cog, in memory.
class FrameRoad {
public:
    void Run(const std::string& path)
    {
        if (!ReadFrameInto(path, m_frame).ok)
            throw std::runtime_error("cannot read " + path);
        ConvertFrame(m_frame, m_pixels);
        m_cog.FindCog(m_frame, FrameWidth, FrameHeight, m_cogX, m_cogY, m_cogR, m_marks, m_columnPlot, m_rowPlot);
        benchmark::DoNotOptimize(m_pixels.data());
        benchmark::DoNotOptimize(m_cogR);
    }

private:
    FrameData m_frame{};
    PixelData m_pixels{};
    Cog06 m_cog;
    std::uint8_t m_cogX = 0, m_cogY = 0, m_cogR = 0;
    PictureSurface m_marks{FrameWidth, FrameHeight};
    PictureSurface m_columnPlot{ColumnPlotWidth, ColumnPlotHeight};
    PictureSurface m_rowPlot{RowPlotWidth, RowPlotHeight};
};

void ReadOnly(const std::string& path, FrameData& frame)
{
    if (!ReadFrameInto(path, frame).ok)
        throw std::runtime_error("cannot read " + path);
    benchmark::DoNotOptimize(frame.data());
}

void BM_FileReadConvertDetect(benchmark::State& state)
{
    const std::string path = benchframes::FrameFolder::Get().FramePath(1);
    FrameRoad road;
    for (auto _ : state)
        road.Run(path);
}
BENCHMARK(BM_FileReadConvertDetect);

void BM_FileReadOnly(benchmark::State& state)
{
    const std::string path = benchframes::FrameFolder::Get().FramePath(1);
    FrameData frame{};
    for (auto _ : state)
        ReadOnly(path, frame);
}
BENCHMARK(BM_FileReadOnly);

// The folder: state.range(0) frames per iteration, and how much the peak
// resident memory grew while they were processed.
void BM_FolderReadConvertDetect(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    FrameRoad road;
    const long peakBefore = benchframes::PeakResidentKiB();
    for (auto _ : state)
        for (int number = 0; number < state.range(0); ++number)
            road.Run(folder.FramePath(number));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
}
BENCHMARK(BM_FolderReadConvertDetect)->Arg(benchframes::FolderFrames)->Unit(benchmark::kMillisecond);

void BM_FolderReadOnly(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    FrameData frame{};
    for (auto _ : state)
        for (int number = 0; number < state.range(0); ++number)
            ReadOnly(folder.FramePath(number), frame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FolderReadOnly)->Arg(benchframes::FolderFrames)->Unit(benchmark::kMillisecond);

}  // namespace
