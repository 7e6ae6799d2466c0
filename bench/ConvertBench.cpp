// ConvertFrame beside the peers on the same frame: libyuv's UYVYToARGB (the
// frame's groups U, Y0, V, Y1 are UYVY, and libyuv's ARGB is B, G, R, A in
// memory like PixelQuad), OpenCV's cvtColor on one thread, and a memcpy of the
// same bytes in and out as the floor.
#include <benchmark/benchmark.h>
#include <libyuv.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>

#include "ConvertFrame.h"
#include "SampleFrame.h"

namespace {

constexpr int PixelBytes = static_cast<int>(sizeof(PixelQuad));

void SetPixelsProcessed(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(PixelCount));
}

void BM_ConvertFrame(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    PixelData pixels;
    for (auto _ : state) {
        ConvertFrame(frame, pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_ConvertFrame);

// Each variant on its own, to see what run-time dispatch buys.
void BM_ConvertFrameVariant(benchmark::State& state)
{
    const ConvertFrameVariant& variant = ConvertFrameVariants()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(variant.name);
    if (!variant.supported()) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    const FrameData frame = benchframes::SampleFrame();
    PixelData pixels;
    for (auto _ : state) {
        variant.convert(frame, pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_ConvertFrameVariant)->DenseRange(0, static_cast<int>(ConvertFrameVariants().size()) - 1);

void BM_LibyuvUYVYToARGB(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    PixelData pixels;
    for (auto _ : state) {
        libyuv::UYVYToARGB(frame.data(), RowStride, reinterpret_cast<std::uint8_t*>(pixels.data()),
                           FrameWidth * PixelBytes, FrameWidth, FrameHeight);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_LibyuvUYVYToARGB);

void BM_OpenCvCvtColor(benchmark::State& state)
{
    cv::setNumThreads(1);
    FrameData frame = benchframes::SampleFrame();
    PixelData pixels;
    const cv::Mat source(FrameHeight, FrameWidth, CV_8UC2, frame.data());
    cv::Mat target(FrameHeight, FrameWidth, CV_8UC4, pixels.data());
    for (auto _ : state) {
        cv::cvtColor(source, target, cv::COLOR_YUV2BGRA_UYVY);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_OpenCvCvtColor);

void BM_MemcpyInOut(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    FrameData frameCopy;
    const PixelData pixels{};
    PixelData pixelsCopy;
    for (auto _ : state) {
        std::memcpy(frameCopy.data(), frame.data(), frame.size());
        std::memcpy(pixelsCopy.data(), pixels.data(), sizeof(pixels));
        benchmark::DoNotOptimize(frameCopy.data());
        benchmark::DoNotOptimize(pixelsCopy.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_MemcpyInOut);

}  // namespace
