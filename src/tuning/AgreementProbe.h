#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <vector>

#include "Circle.h"
#include "ColourRules.h"
#include "FrameData.h"

// How well rules do on a set of frames: first the frames the detector agrees
// on, then, to tell rules of equal agreement apart, the target pixels they
// match less the other pixels they match.
struct RulesScore {
    std::size_t agree = 0;
    std::int64_t pixels = 0;

    friend auto operator<=>(const RulesScore&, const RulesScore&) = default;
};

// Frames kept for judging many rules sets quickly, each cut down to the
// pixels whose colour lies in `envelope`. Rules whose boxes all lie within
// the envelope match no other pixel, so counting the kept pixels and
// judging the counts with the detector's own JudgeCounts gives exactly the
// result CountCog gives on the whole frame, at a fraction of the work.
class AgreementProbe {
public:
    // A worker's exception, here or in Measure, is thrown to the caller as
    // ForEachChunk throws it.
    // A stop request while the frames are cut down leaves the probe without
    // pixels: it is then quick to finish and judges nothing.
    AgreementProbe(const std::vector<FrameData>& frames, const std::vector<Circle>& stored, const ColourBox& envelope,
                   double tolerance, unsigned workers = 1, const std::stop_token& stop = {});

    // The score of `rules` (valid, every box within the envelope) on the
    // frames, counted on `workers` threads.
    RulesScore Measure(const ColourRules& rules, unsigned workers) const;

    // A kept pixel as the detector reads it (luma, U, V), its frame, and
    // whether it lies in the frame's stored circle.
    struct Pixel {
        std::uint32_t frame;
        std::uint8_t x, y;
        std::array<std::uint8_t, 3> colour;
        std::uint8_t inside;
    };

    const ColourBox& Envelope() const { return m_envelope; }
    std::size_t Frames() const { return m_stored.size(); }
    double Tolerance() const { return m_tolerance; }
    Circle Stored(std::size_t frame) const { return m_stored[frame]; }
    std::span<const Pixel> Pixels() const { return {m_pixels.get(), m_firstPixel.back()}; }
    // A kept pixel's index into Pixels() with its colour beside it, so a
    // walk over many of them reads memory in order.
    struct Entry {
        std::uint32_t pixel;
        std::array<std::uint8_t, 3> colour;
    };
    // The kept pixels whose value on `axis` (0 luma, 1 U, 2 V) is `value`
    // and whose value on NarrowingAxis(axis) lies in `within`: a move of a
    // box's bound need only look at the pixels the box can hold on a second
    // axis, a few percent of those with the value.
    std::span<const Entry> WithValue(int axis, int value, ColourRange within) const;
    // A chroma axis, where boxes are narrow, never `axis` itself.
    static int NarrowingAxis(int axis) { return axis == 1 ? 2 : 1; }

private:
    // How many of the frame's pixels lie in the envelope; with `out`, also
    // writes them there.
    std::size_t Kept(const FrameData& frame, Circle circle, std::uint32_t index, Pixel* out) const;
    static std::size_t IndexKey(std::size_t axis, const std::array<std::uint8_t, 3>& colour);
    void IndexByValue(std::size_t axis);

    ColourBox m_envelope;
    double m_tolerance;
    // The pixels and their index are arrays left unfilled until written:
    // filling a hundred megabytes with zeros first would cost as much as
    // writing them.
    std::unique_ptr<Pixel[]> m_pixels;
    std::vector<std::size_t> m_firstPixel;  // per frame, then the end
    std::vector<Circle> m_stored;
    // Per axis, the pixels' indices ordered by value and then by their value
    // on the narrowing axis, and where each pair of values' run starts
    // (256 * 256 + 1 entries).
    std::array<std::unique_ptr<Entry[]>, 3> m_byValue;
    std::array<std::vector<std::uint32_t>, 3> m_valueStart;
};

// The box that holds every box of every rules set in `rules`, widened by
// `margin` levels on each side within 0..255.
ColourBox EnvelopeOf(const std::vector<ColourRules>& rules, int margin);
