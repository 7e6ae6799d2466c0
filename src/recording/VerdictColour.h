#pragma once

#include "Rgb.h"
#include "ScanVerdict.h"

// The colours that mark verdicts wherever a recording is shown: the tuning
// window's list and timeline, and the report's timeline and key. One table, so
// a person who knows one knows the other.
constexpr Rgb VerdictColour(Verdict verdict)
{
    switch (verdict) {
        case Verdict::Agree:
            return {0x2e, 0x9e, 0x44};
        case Verdict::Differ:
            return {0xf0, 0xb0, 0x20};
        case Verdict::Missed:
            return {0xd8, 0x20, 0x20};
        case Verdict::Spurious:
            return {0xd0, 0x40, 0xd0};
        case Verdict::BothEmpty:
            return {0xa8, 0xc8, 0xa8};
    }
    return {};
}

// A frame that could not be read.
inline constexpr Rgb UnreadableColour{0x00, 0x00, 0x00};

// A frame not scanned yet.
inline constexpr Rgb PendingColour{0xe0, 0xe0, 0xe0};
