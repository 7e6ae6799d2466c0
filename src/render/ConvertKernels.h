#pragma once

#include "FrameData.h"
#include "PixelQuad.h"

// Vector variants of ConvertFrame for x86 processors, each giving exactly the
// bytes of ConvertPixel.
#if defined(__x86_64__) || defined(__i386__)
#define KALUN_X86_KERNELS 1

// These two compute the formula lane by lane with the same IEEE double
// operations in the same order (a separate multiply, add or subtract each,
// never fused), so every result is rounded as the scalar code rounds it.
bool Avx2Supported();
void ConvertFrameAvx2(const FrameData& frame, PixelData& pixels);

bool Avx512Supported();
void ConvertFrameAvx512(const FrameData& frame, PixelData& pixels);

// Byte-wide and exact through tables (see ConvertKernelsVbmi.cpp); needs
// AVX-512 BW and VBMI.
bool VbmiSupported();
void ConvertFrameVbmi(const FrameData& frame, PixelData& pixels);
#endif
