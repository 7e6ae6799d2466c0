// Every ConvertFrame variant the processor executes gives, for any frame,
// exactly ConvertPixel's colour of each pixel's own bytes.
#include <cstdlib>

#include "ConvertFrame.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FrameData frame = FuzzInput(data, size).Frame();
    PixelData pixels;
    for (const ConvertFrameVariant& variant : ConvertFrameVariants()) {
        if (!variant.supported())
            continue;
        variant.convert(frame, pixels);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                if (pixels[PixelIndex(x, y)] !=
                    ConvertPixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]))
                    std::abort();
    }
    return 0;
}
