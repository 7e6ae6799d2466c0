/*
 * Converts luma and chroma bytes to colour pixels, through a scalar loop over ConvertPixel or a
 * vector variant where the build has them. ConvertFrame chooses from the variant table on its
 * first call and keeps that choice for later frames.
 */
#include "ConvertFrame.h"

#include <array>

#include "ColourFormula.h"
#include "ConvertKernels.h"

namespace {

using namespace colourformula;

// Writes x upwards from `row`, so it relies on a line's pixels lying next to each other in
// PixelData.
void ConvertRow(const FrameData& frame, int y, PixelQuad* row)
{
    for (int x = 0; x < FrameWidth; ++x)
        row[x] = ConvertPixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]);
}

void ConvertFramePortable(const FrameData& frame, PixelData& pixels)
{
    for (int y = 0; y < FrameHeight; ++y)
        ConvertRow(frame, y, &pixels[PixelIndex(0, y)]);
}

bool AlwaysSupported()
{
    return true;
}

constexpr std::array Variants{
    ConvertFrameVariant{"portable", ConvertFramePortable, AlwaysSupported},
#ifdef KALUN_X86_KERNELS
    ConvertFrameVariant{"avx2", ConvertFrameAvx2, Avx2Supported},
    ConvertFrameVariant{"avx512", ConvertFrameAvx512, Avx512Supported},
    ConvertFrameVariant{"avx512vbmi", ConvertFrameVbmi, VbmiSupported},
#endif
};

// The last variant the processor can execute; asked once, on first use.
auto FastestConvert()
{
    // The search runs backwards, so table order decides: a variant is preferred to those listed
    // before it.
    for (auto it = Variants.rbegin(); it != Variants.rend(); ++it)
        if (it->supported())
            return it->convert;
    return ConvertFramePortable;
}

}  // namespace

PixelQuad ConvertPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    const double luma = y;
    const double uc = u - ChromaOffset;
    const double vc = v - ChromaOffset;
    PixelQuad quad;
    // With Y 90 and both chroma bytes 128, red and blue are 90 and green is 91, floored from 91.8.
    quad.Red = FloorToByte(RedSum(luma, vc));
    quad.Green = FloorToByte(GreenSum(luma, uc, vc));
    quad.Blue = FloorToByte(BlueSum(luma, uc));
    return quad;
}

void ConvertFrame(const FrameData& frame, PixelData& pixels)
{
    static const auto convert = FastestConvert();
    convert(frame, pixels);
}

std::span<const ConvertFrameVariant> ConvertFrameVariants()
{
    return Variants;
}
