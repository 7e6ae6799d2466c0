#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "FrameData.h"

// Every frame target reads its input the same way: the frame's bytes first
// (a short input leaves the rest 0, as a short file does), then the target's
// own parameters. So plain frame files serve all targets as seeds.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}

    FrameData Frame() const
    {
        FrameData frame{};
        const std::size_t count = std::min(m_bytes.size(), frame.size());
        std::copy_n(m_bytes.begin(), count, frame.begin());
        return frame;
    }

    // Parameter byte `index` after the frame, or `fallback` when the input ends first.
    std::uint8_t Byte(std::size_t index, std::uint8_t fallback) const
    {
        const std::size_t at = FrameBytes + index;
        return at < m_bytes.size() ? m_bytes[at] : fallback;
    }

    // Eight parameter bytes from `index` on as a double (any bit pattern: NaN,
    // infinities, denormals), or `fallback` when the input ends first.
    double Double(std::size_t index, double fallback) const
    {
        const std::size_t at = FrameBytes + index;
        if (at + sizeof(double) > m_bytes.size())
            return fallback;
        double value = 0;
        std::memcpy(&value, m_bytes.data() + at, sizeof value);
        return value;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};
