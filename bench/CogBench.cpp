// FindCog beside an OpenCV pipeline doing comparable work on the same frame:
// the Y, U, V planes, inRange per rule and sample, the matches marked in
// MarkColour, and reduce for the column and row sums.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <array>

#include "Cog06.h"
#include "CogPlots.h"
#include "SampleFrame.h"

namespace {

void BM_FindCog(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    PictureSurface marks(FrameWidth, FrameHeight);
    PictureSurface columnPlot(ColumnPlotWidth, ColumnPlotHeight);
    PictureSurface rowPlot(RowPlotWidth, RowPlotHeight);
    Cog06 cog;
    std::uint8_t cogX = 0, cogY = 0, cogR = 0;
    for (auto _ : state) {
        cog.FindCog(frame, FrameWidth, FrameHeight, cogX, cogY, cogR, marks, columnPlot, rowPlot);
        benchmark::DoNotOptimize(cogR);
    }
    state.SetLabel("cog " + std::to_string(cogX) + "," + std::to_string(cogY) + "," + std::to_string(cogR));
}
BENCHMARK(BM_FindCog);

// The counting step of FindCog alone, without the drawing, as scan runs it.
void BM_CountCog(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    Cog06 cog;
    for (auto _ : state) {
        const CogResult& result = cog.Count(frame, FrameWidth, FrameHeight);
        benchmark::DoNotOptimize(result.CogR);
    }
    const CogResult& result = cog.Result();
    state.SetLabel("cog " + std::to_string(result.CogX) + "," + std::to_string(result.CogY) + "," +
                   std::to_string(result.CogR));
}
BENCHMARK(BM_CountCog);

// FindCog with a full set of eight boxes costs what two boxes cost: the
// tables hold one bit per box.
void BM_FindCogEightBoxes(benchmark::State& state)
{
    const FrameData frame = benchframes::SampleFrame();
    ColourRules rules = DeviceColourRules();
    while (rules.Boxes.size() < MaxColourBoxes)
        rules.Boxes.push_back({{200, 255}, {0, 10}, {0, 10}});
    PictureSurface marks(FrameWidth, FrameHeight);
    PictureSurface columnPlot(ColumnPlotWidth, ColumnPlotHeight);
    PictureSurface rowPlot(RowPlotWidth, RowPlotHeight);
    Cog06 cog(rules);
    std::uint8_t cogX = 0, cogY = 0, cogR = 0;
    for (auto _ : state) {
        cog.FindCog(frame, FrameWidth, FrameHeight, cogX, cogY, cogR, marks, columnPlot, rowPlot);
        benchmark::DoNotOptimize(cogR);
    }
    state.SetLabel("cog " + std::to_string(cogX) + "," + std::to_string(cogY) + "," + std::to_string(cogR));
}
BENCHMARK(BM_FindCogEightBoxes);

// The detector's rules as OpenCV work on planes of one sample per group: an
// even pixel sees its group's U, an odd one the next group's, and both the
// group's V and even luma.
class OpenCvCog {
public:
    void Run(const std::uint8_t* frameWithPad, cv::Mat& marks)
    {
        const cv::Mat groups(FrameHeight, FrameWidth / 2, CV_8UC4, const_cast<std::uint8_t*>(frameWithPad));
        const cv::Mat nextGroups(FrameHeight, FrameWidth / 2, CV_8UC4, const_cast<std::uint8_t*>(frameWithPad) + 4);
        cv::split(groups, m_planes);
        cv::extractChannel(nextGroups, m_nextU, 0);
        Classify(m_planes[0], m_even);
        Classify(m_nextU, m_odd);
        const cv::Mat pair[] = {m_even, m_odd};
        cv::merge(pair, 2, m_pairs);
        const cv::Mat mask = m_pairs.reshape(1);
        marks.setTo(cv::Scalar(255, 0, 255, 255), mask);
        cv::reduce(mask, m_sumX, 0, cv::REDUCE_SUM, CV_32S);
        cv::reduce(mask, m_sumY, 1, cv::REDUCE_SUM, CV_32S);
    }

    const cv::Mat& SumX() const { return m_sumX; }  // 255 per match
    const cv::Mat& SumY() const { return m_sumY; }

private:
    void Classify(const cv::Mat& u, cv::Mat& matches)
    {
        Rule(m_planes[1], u, m_planes[2], {50, 97, 129, 69, 103}, matches);
        Rule(m_planes[1], u, m_planes[2], {140, 70, 100, 85, 115}, m_rule);
        cv::bitwise_or(matches, m_rule, matches);
    }

    void Rule(const cv::Mat& luma, const cv::Mat& u, const cv::Mat& v, std::array<int, 5> bounds, cv::Mat& out)
    {
        cv::inRange(luma, bounds[0], 255, out);
        cv::inRange(v, bounds[1], bounds[2], m_test);
        cv::bitwise_and(out, m_test, out);
        cv::inRange(u, bounds[3], bounds[4], m_test);
        cv::bitwise_and(out, m_test, out);
    }

    cv::Mat m_planes[4];
    cv::Mat m_nextU, m_even, m_odd, m_rule, m_test, m_pairs, m_sumX, m_sumY;
};

// Whether the pipeline counted what FindCog counts, so both did the same work.
bool SameCounts(const OpenCvCog& pipeline, const FrameData& frame)
{
    PictureSurface marks(FrameWidth, FrameHeight), columnPlot(ColumnPlotWidth, ColumnPlotHeight),
        rowPlot(RowPlotWidth, RowPlotHeight);
    Cog06 cog;
    std::uint8_t cogX = 0, cogY = 0, cogR = 0;
    cog.FindCog(frame, FrameWidth, FrameHeight, cogX, cogY, cogR, marks, columnPlot, rowPlot);
    for (int x = 0; x < FrameWidth; ++x)
        if (pipeline.SumX().at<int>(0, x) != 255 * cog.SumX()[static_cast<std::size_t>(x)])
            return false;
    for (int y = 0; y < FrameHeight; ++y)
        if (pipeline.SumY().at<int>(y, 0) != 255 * cog.SumY()[static_cast<std::size_t>(y)])
            return false;
    return true;
}

void BM_OpenCvCogPipeline(benchmark::State& state)
{
    cv::setNumThreads(1);
    const FrameData frame = benchframes::SampleFrame();
    // One byte more, so the shifted view of the next groups stays inside.
    std::array<std::uint8_t, FrameBytes + 1> frameWithPad{};
    std::copy(frame.begin(), frame.end(), frameWithPad.begin());
    cv::Mat marks(FrameHeight, FrameWidth, CV_8UC4, cv::Scalar::all(255));
    OpenCvCog pipeline;
    for (auto _ : state) {
        pipeline.Run(frameWithPad.data(), marks);
        benchmark::DoNotOptimize(marks.data);
    }
    if (!SameCounts(pipeline, frame))
        state.SkipWithError("the pipeline's counts differ from FindCog's");
}
BENCHMARK(BM_OpenCvCogPipeline);

}  // namespace
