#pragma once

#include "FrameData.h"
#include "PixelQuad.h"

// Vector variants of ConvertFrame for x86 processors. Each computes the colour
// formula of ConvertPixel lane by lane with the same IEEE double operations in
// the same order (a separate multiply, add or subtract each, never fused), so
// every result is rounded exactly as the scalar code rounds it.
#if defined(__x86_64__) || defined(__i386__)
#define KALUN_X86_KERNELS 1

bool Avx2Supported();
void ConvertFrameAvx2(const FrameData& frame, PixelData& pixels);

bool Avx512Supported();
void ConvertFrameAvx512(const FrameData& frame, PixelData& pixels);
#endif
