#include "LightChange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ColourFormula.h"

namespace {

using namespace colourformula;

// A linear-light factor as a factor on camera levels.
double LevelFactor(double linearFactor)
{
    return std::pow(linearFactor, 1 / CameraGamma);
}

// The three level factors of a change, red, green, blue.
struct LevelFactors {
    double red, green, blue;
};

LevelFactors FactorsOf(const LightChange& change)
{
    return {LevelFactor(change.gain * (1 + change.tint)), LevelFactor(change.gain),
            LevelFactor(change.gain * (1 - change.tint))};
}

// As the vector path's max then min: a level that is not a number (which a
// usable range never makes) becomes 0 there, so it does here too.
double ClampLevel(double level)
{
    return std::min(std::max(LowestByte, level), HighestByte);
}

// The inverse of the conversion, as InverseColour gives it but with its
// divisions taken as multiplications by the divisors' reciprocals: the same
// colour to within a few units in the last place of a double, far below a
// byte's rounding, and a frame re-lit in under half the time (the divisions
// bound it; a light map re-lights each frame at 169 lights).
constexpr double LumaFromRed = GreenFromV / RedFromV;
constexpr double LumaFromBlue = GreenFromU / BlueFromU;
constexpr double LumaScale = 1 / (GreenFromY + LumaFromRed + LumaFromBlue);
constexpr double UFromBlue = 1 / BlueFromU;
constexpr double VFromRed = 1 / RedFromV;

Yuv LumaAndChroma(double red, double green, double blue)
{
    const double luma = (green + LumaFromRed * red + LumaFromBlue * blue) * LumaScale;
    return Yuv{luma, ChromaOffset + (blue - luma) * UFromBlue, ChromaOffset + (red - luma) * VFromRed};
}

Yuv Moved(const Yuv& colour, const LevelFactors& factors)
{
    const double uc = colour.U - ChromaOffset;
    const double vc = colour.V - ChromaOffset;
    const double red = ClampLevel(RedSum(colour.Y, vc) * factors.red);
    const double green = ClampLevel(GreenSum(colour.Y, uc, vc) * factors.green);
    const double blue = ClampLevel(BlueSum(colour.Y, uc) * factors.blue);
    return LumaAndChroma(red, green, blue);
}

}  // namespace

const char* LightRangeProblem(const LightRange& range)
{
    if (!(range.gainLow >= LowestGain) || !(range.gainHigh >= range.gainLow) || !(range.gainHigh <= HighestGain))
        return "gains must lie from 0.01 to 100, the low one at most the high one";
    if (!(range.tintLow > -1) || !(range.tintHigh >= range.tintLow) || !(range.tintHigh < 1))
        return "tints must lie between -1 and 1, the low one at most the high one";
    return "";
}

std::string LightNumberText(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string LightCoordinateText(double value, double low, double high)
{
    if (value == low || value == high)
        return LightNumberText(value);
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 3);
    return std::string(text.data(), result.ptr);
}

std::string LightRangeText(const LightRange& range)
{
    return "gain " + LightNumberText(range.gainLow) + " to " + LightNumberText(range.gainHigh) + ", tint " +
           LightNumberText(range.tintLow) + " to " + LightNumberText(range.tintHigh);
}

LightChange RangeCentre(const LightRange& range)
{
    return {std::sqrt(range.gainLow * range.gainHigh), (range.tintLow + range.tintHigh) / 2};
}

Yuv Relit(const Yuv& colour, const LightChange& change)
{
    return Moved(colour, FactorsOf(change));
}

#if defined(__SSE2__)

namespace {

// Rounds both halves half to even, bit for bit as std::nearbyint does in the
// default rounding mode: adding and taking away 1.5 * 2^52 leaves a double
// of magnitude below 2^51 a whole number. Every value here lies within a few
// hundred of 0.
__m128d RoundHalfEven(__m128d value)
{
    const __m128d shift = _mm_set1_pd(0x1.8p52);
    return _mm_sub_pd(_mm_add_pd(value, shift), shift);
}

// Clamps both halves to 0..255, as std::clamp does for the finite values here.
__m128d ClampByte(__m128d value)
{
    return _mm_min_pd(_mm_max_pd(value, _mm_set1_pd(LowestByte)), _mm_set1_pd(HighestByte));
}

// Moved and StorePixelPair for one pair, its even pixel in the low half and
// its odd pixel in the high half: the same operations on the same doubles in
// the same order, two at a time.
void RelightPair(FrameData& frame, int x, int y, const LevelFactors& factors)
{
    const double uc = frame[UOffset(x, y)] - ChromaOffset;
    const double vc = frame[VOffset(x, y)] - ChromaOffset;
    const __m128d luma = _mm_set_pd(frame[LumaOffset(x + 1, y)], frame[LumaOffset(x, y)]);
    const __m128d redSum = _mm_add_pd(_mm_set1_pd(RedFromV * vc), luma);
    const __m128d greenSum =
        _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(GreenFromY), luma), _mm_set1_pd(GreenFromV * vc)),
                   _mm_set1_pd(GreenFromU * uc));
    const __m128d blueSum = _mm_add_pd(_mm_set1_pd(BlueFromU * uc), luma);
    const __m128d red = ClampByte(_mm_mul_pd(redSum, _mm_set1_pd(factors.red)));
    const __m128d green = ClampByte(_mm_mul_pd(greenSum, _mm_set1_pd(factors.green)));
    const __m128d blue = ClampByte(_mm_mul_pd(blueSum, _mm_set1_pd(factors.blue)));
    // LumaAndChroma, two at a time.
    const __m128d newLuma = _mm_mul_pd(_mm_add_pd(_mm_add_pd(green, _mm_mul_pd(_mm_set1_pd(LumaFromRed), red)),
                                                  _mm_mul_pd(_mm_set1_pd(LumaFromBlue), blue)),
                                       _mm_set1_pd(LumaScale));
    const __m128d newU =
        _mm_add_pd(_mm_set1_pd(ChromaOffset), _mm_mul_pd(_mm_sub_pd(blue, newLuma), _mm_set1_pd(UFromBlue)));
    const __m128d newV =
        _mm_add_pd(_mm_set1_pd(ChromaOffset), _mm_mul_pd(_mm_sub_pd(red, newLuma), _mm_set1_pd(VFromRed)));
    // The pair's chroma is the mean of its pixels' (halving is exact).
    const __m128d meanU = _mm_mul_sd(_mm_add_sd(newU, _mm_unpackhi_pd(newU, newU)), _mm_set_sd(0.5));
    const __m128d meanV = _mm_mul_sd(_mm_add_sd(newV, _mm_unpackhi_pd(newV, newV)), _mm_set_sd(0.5));
    const __m128i lumaBytes = _mm_cvttpd_epi32(ClampByte(RoundHalfEven(newLuma)));
    frame[UOffset(x, y)] = static_cast<std::uint8_t>(_mm_cvttsd_si32(ClampByte(RoundHalfEven(meanU))));
    frame[VOffset(x, y)] = static_cast<std::uint8_t>(_mm_cvttsd_si32(ClampByte(RoundHalfEven(meanV))));
    frame[LumaOffset(x, y)] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(lumaBytes));
    frame[LumaOffset(x + 1, y)] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(lumaBytes, 4)));
}

// Two pixels at a time: the pixels of a pair share their chroma, so they fill
// the two halves of a vector, and a frame is re-lit in about a third of the
// time, which an estimate over 600 frames and nine lights feels.
void RelightFrameSse2(FrameData& frame, const LightChange& change)
{
    const LevelFactors factors = FactorsOf(change);
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; x += 2)
            RelightPair(frame, x, y, factors);
}

#if defined(__x86_64__) || defined(__i386__)

__attribute__((target("avx2"))) inline __m256d ClampByte4(__m256d value)
{
    return _mm256_min_pd(_mm256_max_pd(value, _mm256_set1_pd(LowestByte)), _mm256_set1_pd(HighestByte));
}

__attribute__((target("avx2"))) inline __m256d RoundHalfEven4(__m256d value)
{
    const __m256d shift = _mm256_set1_pd(0x1.8p52);
    return _mm256_sub_pd(_mm256_add_pd(value, shift), shift);
}

// The bytes of `group` at positions a, b, c and d, as the four lanes.
__attribute__((target("avx2"))) inline __m256d ByteLanes(__m128i group, char a, char b, char c, char d)
{
    const __m128i order = _mm_setr_epi8(a, -1, -1, -1, b, -1, -1, -1, c, -1, -1, -1, d, -1, -1, -1);
    return _mm256_cvtepi32_pd(_mm_shuffle_epi8(group, order));
}

// The product of `factor` and each lane, as the scalar code multiplies them.
__attribute__((target("avx2"))) inline __m256d Times4(double factor, __m256d value)
{
    return _mm256_mul_pd(_mm256_set1_pd(factor), value);
}

// RelightPair for two pairs at once, pixels x to x + 3 in the four lanes of
// a vector: the same operations on the same doubles in the same order. The
// two pairs are the eight bytes U, Y, V, Y, U, Y, V, Y from UOffset(x, y),
// read and written whole. The pairs' chroma sums come from one horizontal
// add, each even pixel's value plus its odd neighbour's, as the two-lane
// path adds them.
__attribute__((target("avx2"))) void RelightTwoPairs(FrameData& frame, int x, int y, const LevelFactors& factors)
{
    std::uint8_t* const bytes = &frame[UOffset(x, y)];
    const __m128i group = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    const __m256d luma = ByteLanes(group, 1, 3, 5, 7);
    const __m256d offset = _mm256_set1_pd(ChromaOffset);
    const __m256d uc = _mm256_sub_pd(ByteLanes(group, 0, 0, 4, 4), offset);
    const __m256d vc = _mm256_sub_pd(ByteLanes(group, 2, 2, 6, 6), offset);
    const __m256d redSum = _mm256_add_pd(Times4(RedFromV, vc), luma);
    const __m256d greenSum = _mm256_sub_pd(_mm256_sub_pd(Times4(GreenFromY, luma), Times4(GreenFromV, vc)),
                                           Times4(GreenFromU, uc));
    const __m256d blueSum = _mm256_add_pd(Times4(BlueFromU, uc), luma);
    const __m256d red = ClampByte4(_mm256_mul_pd(redSum, _mm256_set1_pd(factors.red)));
    const __m256d green = ClampByte4(_mm256_mul_pd(greenSum, _mm256_set1_pd(factors.green)));
    const __m256d blue = ClampByte4(_mm256_mul_pd(blueSum, _mm256_set1_pd(factors.blue)));
    const __m256d newLuma = Times4(
        LumaScale, _mm256_add_pd(_mm256_add_pd(green, Times4(LumaFromRed, red)), Times4(LumaFromBlue, blue)));
    const __m256d newU = _mm256_add_pd(offset, Times4(UFromBlue, _mm256_sub_pd(blue, newLuma)));
    const __m256d newV = _mm256_add_pd(offset, Times4(VFromRed, _mm256_sub_pd(red, newLuma)));
    // U and V of the first pair, then of the second.
    const __m256d means = Times4(0.5, _mm256_hadd_pd(newU, newV));
    const __m128i lumaBytes = _mm256_cvttpd_epi32(ClampByte4(RoundHalfEven4(newLuma)));
    const __m128i chromaBytes = _mm256_cvttpd_epi32(ClampByte4(RoundHalfEven4(means)));
    // U, Y, V, Y of the first pair and then of the second, as bytes.
    const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi32(chromaBytes, lumaBytes),
                                          _mm_unpackhi_epi32(chromaBytes, lumaBytes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(words, words));
}

// Four pixels at a time where the processor has AVX2: the light map
// re-lights each frame at 169 lights.
__attribute__((target("avx2"))) void RelightFrameAvx2(FrameData& frame, const LightChange& change)
{
    const LevelFactors factors = FactorsOf(change);
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; x += 4)
            RelightTwoPairs(frame, x, y, factors);
}

bool Avx2Built()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

}  // namespace

#endif

namespace {

void RelightFramePortable(FrameData& frame, const LightChange& change)
{
    const LevelFactors factors = FactorsOf(change);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; x += 2) {
            const double u = frame[UOffset(x, y)];
            const double v = frame[VOffset(x, y)];
            const Yuv even = Moved({static_cast<double>(frame[LumaOffset(x, y)]), u, v}, factors);
            const Yuv odd = Moved({static_cast<double>(frame[LumaOffset(x + 1, y)]), u, v}, factors);
            StorePixelPair(frame, x, y, even, odd);
        }
    }
}

// The variants this processor can run, asked once, on first use. A table
// with nothing to destroy, so that work still re-lighting while the program
// ends never meets a destroyed list.
struct RelightTable {
    std::array<RelightVariant, 3> variants{};
    std::size_t count = 0;

    void Add(RelightVariant variant) { variants[count++] = variant; }
};
static_assert(std::is_trivially_destructible_v<RelightTable>);

std::span<const RelightVariant> Relighters()
{
    static const RelightTable table = [] {
        RelightTable built;
        built.Add({"portable", RelightFramePortable});
#if defined(__SSE2__)
        built.Add({"sse2", RelightFrameSse2});
#if defined(__x86_64__) || defined(__i386__)
        if (Avx2Built())
            built.Add({"avx2", RelightFrameAvx2});
#endif
#endif
        return built;
    }();
    return {table.variants.data(), table.count};
}

}  // namespace

std::span<const RelightVariant> RelightVariants()
{
    return Relighters();
}

void RelightFrame(FrameData& frame, const LightChange& change)
{
    if (change == LightChange{})
        return;
    Relighters().back().relight(frame, change);
}
