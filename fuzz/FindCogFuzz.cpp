// FindCog on any frame with any width and height and any picture sizes: it
// never reads outside the frame or draws outside a picture, and its result is
// either 0, 0, 0 or a centre inside the image with a radius above 2. Its
// counts agree with Cog06::Matches pixel by pixel, read the plain way.
// Parameters after the frame: width, height, then the column plot's and the
// row plot's width and height (the window's sizes when absent).
#include <cstdlib>
#include <vector>

#include "Cog06.h"
#include "FuzzInput.h"

namespace {

bool Plausible(std::uint8_t width, std::uint8_t height, std::uint8_t cogX, std::uint8_t cogY, std::uint8_t cogR)
{
    if (cogX == 0 && cogY == 0 && cogR == 0)
        return true;
    return cogR > Cog06::SmallestRejectedRadius && cogX < width && cogY < height;
}

// The counts as the detector's rules define them, one pixel at a time.
bool CountsMatchTheRules(const Cog06& cog, const FrameData& frame, int width, int height)
{
    if (2 * width * height >= static_cast<int>(FrameBytes))
        return cog.SumX() == std::vector<std::int32_t>(static_cast<std::size_t>(width)) &&
               cog.SumY() == std::vector<std::int32_t>(static_cast<std::size_t>(height));
    std::vector<std::int32_t> sumX(static_cast<std::size_t>(width)), sumY(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * 2 * width + 2 * static_cast<std::size_t>(x);
            const bool even = x % 2 == 0;
            if (Cog06::Matches(even ? frame[at + 1] : frame[at - 1], even ? frame[at] : frame[at + 2],
                               even ? frame[at + 2] : frame[at])) {
                ++sumX[static_cast<std::size_t>(x)];
                ++sumY[static_cast<std::size_t>(y)];
            }
        }
    return cog.SumX() == sumX && cog.SumY() == sumY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const FrameData frame = input.Frame();
    const std::uint8_t width = input.Byte(0, FrameWidth);
    const std::uint8_t height = input.Byte(1, FrameHeight);
    PictureSurface marks(FrameWidth, FrameHeight);
    PictureSurface columnPlot(input.Byte(2, FrameWidth), input.Byte(3, 40));
    PictureSurface rowPlot(input.Byte(4, 40), input.Byte(5, FrameHeight));
    Cog06 cog;
    std::uint8_t cogX = 0xAA, cogY = 0xAA, cogR = 0xAA;
    cog.FindCog(frame, width, height, cogX, cogY, cogR, marks, columnPlot, rowPlot);
    if (!Plausible(width, height, cogX, cogY, cogR) || !CountsMatchTheRules(cog, frame, width, height))
        std::abort();
    return 0;
}
