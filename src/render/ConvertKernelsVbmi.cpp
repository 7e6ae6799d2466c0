#include "ConvertKernels.h"

#ifdef KALUN_X86_KERNELS

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "ColourFormula.h"
#include "X86Intrinsics.h"

// Byte-wide variant: 64 pixels per step in 8- and 16-bit lanes, with 256-entry
// byte tables looked up by VBMI permutes. Why it gives the double formula's
// bytes (the exhaustive test of every variant checks it on all 2^24 triples):
//
// Red and blue. For a chroma byte c, floor(k * (c - 128) + Y) - Y takes one
// value `base` for every luma Y except, where k * (c - 128) was rounded just
// below a whole number, one less for the smallest lumas (Y < `lowBelow`), whose
// sums keep that rounding. Both are read off the double formula itself.
//
// Green. In exact arithmetic G' = 1.02 Y - 0.75 (V - 128) - 0.336 (U - 128)
// = Y + IV + IU + X / 500 with whole IV, IU and X = 10 Y + FV + FU, where
// 0.75 and 0.336 split into whole parts and remainders in 500ths. A G' that is
// not whole lies at least 1/500 from every whole number, far beyond the
// double's rounding error, so floor(G') is the formula's result. Where G' is
// whole (X divisible by 500) the double may land just below it: those pixels
// take the formula in double.
namespace {

using namespace colourformula;

constexpr int TableSize = 256;
// The image is one stream of groups: a row's last pixel takes U from the next
// row's first group, as every other odd pixel does from the next group. So it
// is converted in runs of 64 pixels of the stream, and stored in blocks of 16,
// which never straddle a row.
constexpr int LanePixels = 64;
constexpr int BlockPixels = 16;
static_assert(static_cast<int>(PixelCount) % LanePixels == 0 && FrameWidth % BlockPixels == 0);

// The green terms in 500ths: 1.02 Y = Y + 10 Y / 500, 0.75 = 3 / 4 leaves
// remainders in quarters (125 / 500 each), and 0.336 = 168 / 500 leaves
// remainders that are multiples of 4 / 500.
constexpr int GreenDenominator = 500;
constexpr int LumaRemainder = 10;
constexpr int VNumerator = 3;
constexpr int VDenominator = 4;
constexpr int UNumerator = 168;
constexpr int VRemainderUnit = GreenDenominator / VDenominator;
constexpr int URemainderUnit = 4;
static_assert(UNumerator % URemainderUnit == 0 && GreenDenominator % URemainderUnit == 0);
// The whole parts of the chroma terms are stored plus this, as bytes.
constexpr int WholeBias = 128;
// floor(X / 500) as (X * 16778) >> 23 through a 16-bit mulhi, exact for every
// X the remainders can add up to.
constexpr int DivideBy500Multiplier = 16778;
constexpr int DivideBy500Shift = 7;  // after the 16 bits of mulhi
constexpr int LargestRemainderSum =
    LumaRemainder * 255 + (VDenominator - 1) * VRemainderUnit + (GreenDenominator - URemainderUnit);

consteval bool DividesBy500Exactly()
{
    for (int x = 0; x <= LargestRemainderSum; ++x)
        if (((x * DivideBy500Multiplier) >> (16 + DivideBy500Shift)) != x / GreenDenominator)
            return false;
    return true;
}
static_assert(DividesBy500Exactly());

using ByteTable = std::array<std::uint8_t, TableSize>;

struct alignas(64) Tables {
    alignas(64) ByteTable redUp, redDown, redLowBelow;
    alignas(64) ByteTable blueUp, blueDown, blueLowBelow;
    alignas(64) ByteTable greenV, greenVRemainder, greenU, greenURemainder;
};

int FloorDivide(int numerator, int denominator)
{
    const int quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

std::uint8_t ClampedByte(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// base, split into a saturating add and subtract, and lowBelow for one
// chroma factor, from the formula itself.
void FillLumaPlusChroma(double (*sum)(double luma, double chroma), ByteTable& up, ByteTable& down, ByteTable& lowBelow)
{
    for (int c = 0; c < TableSize; ++c) {
        const auto offsetAt = [sum, c](int luma) {
            return static_cast<int>(std::floor(sum(luma, c - ChromaOffset))) - luma;
        };
        const int base = offsetAt(TableSize - 1);
        int below = 0;
        while (below < TableSize && offsetAt(below) == base - 1)
            ++below;
        up[c] = ClampedByte(base);
        down[c] = ClampedByte(-base);
        lowBelow[c] = static_cast<std::uint8_t>(below);
    }
}

Tables MakeTables()
{
    Tables t{};
    FillLumaPlusChroma(RedSum, t.redUp, t.redDown, t.redLowBelow);
    FillLumaPlusChroma(BlueSum, t.blueUp, t.blueDown, t.blueLowBelow);
    for (int c = 0; c < TableSize; ++c) {
        const int centred = c - static_cast<int>(ChromaOffset);
        const int vWhole = FloorDivide(-VNumerator * centred, VDenominator);      // of -0.75 (V - 128)
        const int uWhole = FloorDivide(-UNumerator * centred, GreenDenominator);  // of -0.336 (U - 128)
        t.greenV[c] = static_cast<std::uint8_t>(vWhole + WholeBias);
        t.greenVRemainder[c] = static_cast<std::uint8_t>(-VNumerator * centred - VDenominator * vWhole);
        t.greenU[c] = static_cast<std::uint8_t>(uWhole + WholeBias);
        t.greenURemainder[c] =
            static_cast<std::uint8_t>((-UNumerator * centred - GreenDenominator * uWhole) / URemainderUnit);
    }
    return t;
}

const Tables& ConvertTables()
{
    static const Tables tables = MakeTables();
    return tables;
}

#define KALUN_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

KALUN_VBMI inline __m512i Lookup(const ByteTable& table, __m512i index)
{
    const std::uint8_t* t = table.data();
    const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(t), index, _mm512_load_si512(t + 64));
    const __m512i high = _mm512_permutex2var_epi8(_mm512_load_si512(t + 128), index, _mm512_load_si512(t + 192));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// Y + base - (Y < lowBelow), clamped to 0..255 by saturation.
KALUN_VBMI inline __m512i LumaPlusChroma(__m512i luma, __m512i chroma, const ByteTable& up, const ByteTable& down,
                                         const ByteTable& lowBelow)
{
    const __m512i sum = _mm512_subs_epu8(_mm512_adds_epu8(luma, Lookup(up, chroma)), Lookup(down, chroma));
    const __mmask64 low = _mm512_cmplt_epu8_mask(luma, Lookup(lowBelow, chroma));
    return _mm512_mask_subs_epu8(sum, low, sum, _mm512_set1_epi8(1));
}

// The low (High = false) or high eight bytes of each 128-bit lane as 16-bit
// lanes; packus of the two restores the byte order.
template <bool High>
KALUN_VBMI inline __m512i Widen(__m512i bytes)
{
    return High ? _mm512_unpackhi_epi8(bytes, _mm512_setzero_si512())
                : _mm512_unpacklo_epi8(bytes, _mm512_setzero_si512());
}

// Green of half the pixels in 16-bit lanes, and which of them have a whole G'.
template <bool High>
KALUN_VBMI inline __m512i GreenHalf(__m512i luma, __m512i vWhole, __m512i vRest, __m512i uWhole, __m512i uRest,
                                    __mmask32& whole)
{
    const __m512i y = Widen<High>(luma);
    const __m512i x =
        _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(y, _mm512_set1_epi16(LumaRemainder)),
                                          _mm512_mullo_epi16(Widen<High>(vRest), _mm512_set1_epi16(VRemainderUnit))),
                         _mm512_mullo_epi16(Widen<High>(uRest), _mm512_set1_epi16(URemainderUnit)));
    const __m512i carry =
        _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(DivideBy500Multiplier)), DivideBy500Shift);
    whole = _mm512_cmpeq_epi16_mask(_mm512_mullo_epi16(carry, _mm512_set1_epi16(GreenDenominator)), x);
    const __m512i wholes =
        _mm512_sub_epi16(_mm512_add_epi16(Widen<High>(vWhole), Widen<High>(uWhole)), _mm512_set1_epi16(2 * WholeBias));
    return _mm512_add_epi16(_mm512_add_epi16(y, wholes), carry);
}

// Green of 64 pixels, clamped by saturation; `whole` marks, in pixel order,
// the pixels whose G' is whole.
KALUN_VBMI inline __m512i Green(__m512i luma, __m512i u, __m512i v, const Tables& t, __mmask64& whole)
{
    const __m512i vWhole = Lookup(t.greenV, v), vRest = Lookup(t.greenVRemainder, v);
    const __m512i uWhole = Lookup(t.greenU, u), uRest = Lookup(t.greenURemainder, u);
    __mmask32 wholeLow = 0, wholeHigh = 0;
    const __m512i low = GreenHalf<false>(luma, vWhole, vRest, uWhole, uRest, wholeLow);
    const __m512i high = GreenHalf<true>(luma, vWhole, vRest, uWhole, uRest, wholeHigh);
    whole = _mm512_movepi8_mask(_mm512_packs_epi16(_mm512_movm_epi16(wholeLow), _mm512_movm_epi16(wholeHigh)));
    return _mm512_packus_epi16(low, high);
}

// Byte positions of a 64-pixel run within its 128 bytes: luma 2i + 1, V in
// group i / 2, U of even pixels in their group, of odd ones in the next.
consteval std::array<std::uint8_t, LanePixels> SampleOrder(int sample)
{
    std::array<std::uint8_t, LanePixels> order{};
    for (int i = 0; i < LanePixels; ++i) {
        const int group = 4 * (i / 2);
        const int at = sample == 0 ? 2 * i + 1 : sample == 1 ? group + (i % 2 == 0 ? 0 : 4) : group + 2;
        order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at % (2 * LanePixels));
    }
    return order;
}
alignas(64) constexpr auto LumaOrder = SampleOrder(0);
alignas(64) constexpr auto UOrder = SampleOrder(1);
alignas(64) constexpr auto VOrder = SampleOrder(2);

// Where pixel `streamIndex` of the image stream goes in PixelData.
PixelQuad* Destination(PixelData& pixels, int streamIndex)
{
    return &pixels[PixelIndex(streamIndex % FrameWidth, streamIndex / FrameWidth)];
}

// Interleaves blue, green, red and a zero byte into the 64 PixelQuads of the
// stream from pixel `first` on.
KALUN_VBMI __attribute__((always_inline)) inline void StoreQuads(__m512i blue, __m512i green, __m512i red,
                                                                 PixelData& pixels, int first)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i bgLow = _mm512_unpacklo_epi8(blue, green), bgHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i r0Low = _mm512_unpacklo_epi8(red, zero), r0High = _mm512_unpackhi_epi8(red, zero);
    // q0..q3 hold pixels 0-3, 4-7, 8-11, 12-15 of each 16-pixel lane.
    const __m512i q0 = _mm512_unpacklo_epi16(bgLow, r0Low), q1 = _mm512_unpackhi_epi16(bgLow, r0Low);
    const __m512i q2 = _mm512_unpacklo_epi16(bgHigh, r0High), q3 = _mm512_unpackhi_epi16(bgHigh, r0High);
    const __m512i t0 = _mm512_shuffle_i64x2(q0, q1, 0x44), t1 = _mm512_shuffle_i64x2(q2, q3, 0x44);
    const __m512i t2 = _mm512_shuffle_i64x2(q0, q1, 0xEE), t3 = _mm512_shuffle_i64x2(q2, q3, 0xEE);
    const __m512i blocks[] = {_mm512_shuffle_i64x2(t0, t1, 0x88), _mm512_shuffle_i64x2(t0, t1, 0xDD),
                              _mm512_shuffle_i64x2(t2, t3, 0x88), _mm512_shuffle_i64x2(t2, t3, 0xDD)};
    for (int block = 0; block < LanePixels / BlockPixels; ++block)
        _mm512_storeu_si512(Destination(pixels, first + block * BlockPixels), blocks[block]);
}

// Pixels first .. first + 63 of the image stream. They read 129 bytes: the
// last odd pixel's U is the byte after the run (on the last run, the
// trailer's circle X).
KALUN_VBMI void ConvertRun(const FrameData& frame, int first, const Tables& t, PixelData& pixels)
{
    const std::uint8_t* bytes = frame.data() + 2 * static_cast<std::size_t>(first);
    const __m512i low = _mm512_loadu_si512(bytes), high = _mm512_loadu_si512(bytes + 64);
    const __m512i luma = _mm512_permutex2var_epi8(low, _mm512_load_si512(LumaOrder.data()), high);
    const __m512i v = _mm512_permutex2var_epi8(low, _mm512_load_si512(VOrder.data()), high);
    const __m512i u = _mm512_mask_blend_epi8(__mmask64{1} << (LanePixels - 1),
                                             _mm512_permutex2var_epi8(low, _mm512_load_si512(UOrder.data()), high),
                                             _mm512_set1_epi8(static_cast<char>(bytes[2 * LanePixels])));
    __mmask64 whole = 0;
    const __m512i green = Green(luma, u, v, t, whole);
    const __m512i red = LumaPlusChroma(luma, v, t.redUp, t.redDown, t.redLowBelow);
    const __m512i blue = LumaPlusChroma(luma, u, t.blueUp, t.blueDown, t.blueLowBelow);
    StoreQuads(blue, green, red, pixels, first);
    for (; whole != 0; whole &= whole - 1) {
        const int at = first + std::countr_zero(whole);
        const int x = at % FrameWidth, y = at / FrameWidth;
        Destination(pixels, at)->Green = FloorToByte(GreenSum(
            frame[LumaOffset(x, y)], frame[UOffset(x, y)] - ChromaOffset, frame[VOffset(x, y)] - ChromaOffset));
    }
}

}  // namespace

bool VbmiSupported()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
}

void ConvertFrameVbmi(const FrameData& frame, PixelData& pixels)
{
    const Tables& tables = ConvertTables();
    for (int first = 0; first < static_cast<int>(PixelCount); first += LanePixels)
        ConvertRun(frame, first, tables, pixels);
}

#endif
