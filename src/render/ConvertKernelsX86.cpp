#include "ConvertKernels.h"

#ifdef KALUN_X86_KERNELS

#include <cstdint>

#include "ColourFormula.h"
#include "X86Intrinsics.h"

namespace {

using namespace colourformula;

// A chunk is four groups U, Y0, V, Y1: eight pixels. The odd pixel of the last
// group takes its U from the byte after the chunk (the next group, the next
// row's first byte, or on the last row the trailer's circle X), so a chunk
// reads 17 bytes and never past the frame.
constexpr int GroupBytes = 4;
constexpr int ChunkPixels = 8;
constexpr int ChunkBytes = 2 * ChunkPixels;
constexpr int ChunksPerRow = FrameWidth / ChunkPixels;
static_assert(FrameWidth % ChunkPixels == 0);
static_assert(ChunkBytes == 4 * GroupBytes);

// The luma, U and V bytes of a chunk's eight pixels, in the low 8 bytes of each.
struct ChunkSamples {
    __m128i luma;
    __m128i u;
    __m128i v;
};

// Byte positions within a chunk (-1 gives 0). Every pixel takes V from its own
// group; pixel 2k takes U from group k and pixel 2k + 1 from group k + 1.
__attribute__((target("avx2"))) inline ChunkSamples SplitChunk(const std::uint8_t* chunk)
{
    const __m128i lumaOrder = _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i uOrder = _mm_setr_epi8(0, 4, 4, 8, 8, 12, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i vOrder = _mm_setr_epi8(2, 2, 6, 6, 10, 10, 14, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    const __m128i u = _mm_insert_epi8(_mm_shuffle_epi8(bytes, uOrder), chunk[ChunkBytes], ChunkPixels - 1);
    return ChunkSamples{_mm_shuffle_epi8(bytes, lumaOrder), u, _mm_shuffle_epi8(bytes, vOrder)};
}

// Four pixels from the low four bytes of each sample vector.
__attribute__((target("avx2"))) inline __m256d ToByteRangeAvx2(__m256d value)
{
    const __m256d floored = _mm256_floor_pd(value);
    return _mm256_min_pd(_mm256_max_pd(floored, _mm256_set1_pd(LowestByte)), _mm256_set1_pd(HighestByte));
}

__attribute__((target("avx2"))) inline __m128i QuadsAvx2(__m128i luma4, __m128i u4, __m128i v4)
{
    const __m256d offset = _mm256_set1_pd(ChromaOffset);
    const __m256d luma = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(luma4));
    const __m256d uc = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_cvtepu8_epi32(u4)), offset);
    const __m256d vc = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_cvtepu8_epi32(v4)), offset);
    const __m256d red = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(RedFromV), vc), luma);
    const __m256d green = _mm256_sub_pd(
        _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(GreenFromY), luma), _mm256_mul_pd(_mm256_set1_pd(GreenFromV), vc)),
        _mm256_mul_pd(_mm256_set1_pd(GreenFromU), uc));
    const __m256d blue = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(BlueFromU), uc), luma);
    const __m128i r = _mm256_cvttpd_epi32(ToByteRangeAvx2(red));
    const __m128i g = _mm256_cvttpd_epi32(ToByteRangeAvx2(green));
    const __m128i b = _mm256_cvttpd_epi32(ToByteRangeAvx2(blue));
    return _mm_or_si128(b, _mm_or_si128(_mm_slli_epi32(g, GreenShift), _mm_slli_epi32(r, RedShift)));
}

__attribute__((target("avx2"))) void ConvertRowAvx2(const std::uint8_t* row, PixelQuad* out)
{
    constexpr int Half = ChunkPixels / 2;
    for (int chunk = 0; chunk < ChunksPerRow; ++chunk) {
        const ChunkSamples s = SplitChunk(row + chunk * ChunkBytes);
        const __m128i low = QuadsAvx2(s.luma, s.u, s.v);
        const __m128i high =
            QuadsAvx2(_mm_srli_si128(s.luma, Half), _mm_srli_si128(s.u, Half), _mm_srli_si128(s.v, Half));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + chunk * ChunkPixels), _mm256_set_m128i(high, low));
    }
}

__attribute__((target("avx512f"))) inline __m512d ToByteRangeAvx512(__m512d value)
{
    const __m512d floored = _mm512_roundscale_pd(value, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    return _mm512_min_pd(_mm512_max_pd(floored, _mm512_set1_pd(LowestByte)), _mm512_set1_pd(HighestByte));
}

__attribute__((target("avx512f"))) inline __m256i QuadsAvx512(const ChunkSamples& s)
{
    const __m512d offset = _mm512_set1_pd(ChromaOffset);
    const __m512d luma = _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(s.luma));
    const __m512d uc = _mm512_sub_pd(_mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(s.u)), offset);
    const __m512d vc = _mm512_sub_pd(_mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(s.v)), offset);
    const __m512d red = _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(RedFromV), vc), luma);
    const __m512d green = _mm512_sub_pd(
        _mm512_sub_pd(_mm512_mul_pd(_mm512_set1_pd(GreenFromY), luma), _mm512_mul_pd(_mm512_set1_pd(GreenFromV), vc)),
        _mm512_mul_pd(_mm512_set1_pd(GreenFromU), uc));
    const __m512d blue = _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(BlueFromU), uc), luma);
    const __m256i r = _mm512_cvttpd_epi32(ToByteRangeAvx512(red));
    const __m256i g = _mm512_cvttpd_epi32(ToByteRangeAvx512(green));
    const __m256i b = _mm512_cvttpd_epi32(ToByteRangeAvx512(blue));
    return _mm256_or_si256(b, _mm256_or_si256(_mm256_slli_epi32(g, GreenShift), _mm256_slli_epi32(r, RedShift)));
}

__attribute__((target("avx512f"))) void ConvertRowAvx512(const std::uint8_t* row, PixelQuad* out)
{
    for (int chunk = 0; chunk < ChunksPerRow; ++chunk) {
        const __m256i quads = QuadsAvx512(SplitChunk(row + chunk * ChunkBytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + chunk * ChunkPixels), quads);
    }
}

}  // namespace

bool Avx2Supported()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

void ConvertFrameAvx2(const FrameData& frame, PixelData& pixels)
{
    for (int y = 0; y < FrameHeight; ++y)
        ConvertRowAvx2(frame.data() + RowOffset(y), &pixels[PixelIndex(0, y)]);
}

bool Avx512Supported()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

void ConvertFrameAvx512(const FrameData& frame, PixelData& pixels)
{
    for (int y = 0; y < FrameHeight; ++y)
        ConvertRowAvx512(frame.data() + RowOffset(y), &pixels[PixelIndex(0, y)]);
}

#endif
