#pragma once

#include <cstdint>

// SplitMix64, with our own mappings to ranges: the standard distributions
// differ between standard libraries, and synthetic frames must be the same
// bytes for a seed on every machine. Draws inside one expression are
// unsequenced, so callers take each draw in its own statement.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1): the top 53 bits as a double's mantissa.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // Uniform in [low, high).
    double Real(double low, double high) { return low + (high - low) * Unit(); }

    // Uniform whole number in [low, high]; the bias of the remainder is below
    // 2^-50 for the small ranges drawn here.
    int Between(int low, int high)
    {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }

    // Triangular noise in (-amplitude, amplitude), like summed sensor noise
    // but bounded, so a colour plus noise stays inside known limits.
    double Noise(double amplitude)
    {
        const double first = Unit();
        const double second = Unit();
        return (first - second) * amplitude;
    }

private:
    std::uint64_t m_state;
};
