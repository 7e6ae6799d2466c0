#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "CaptureWrite.h"
#include "SynthScene.h"

namespace benchframes {

constexpr int CameraRate = 30;  // frames a second
constexpr int CapturePieces = 4;

// Writes frames 1..`frames` into `folder` at CameraRate, each in
// CapturePieces writes with pauses between them, as synth --live does, and
// calls `after` with each frame's number once it is written. Gives, by frame
// number, the earliest moment its last byte can have been written (the first
// write began, then the pauses passed): a latency measured from it is never
// shorter than the true one. Empty when a frame could not be written.
inline std::vector<std::chrono::steady_clock::time_point> RunCamera(const std::filesystem::path& folder, int frames,
                                                                    const std::function<void(int number)>& after)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / CameraRate;
    const auto pause = period / (3 * (CapturePieces - 1));
    std::vector<Clock::time_point> lastByte(static_cast<std::size_t>(frames) + 1);
    Clock::time_point next = Clock::now();
    for (int number = 1; number <= frames; ++number) {
        const FrameData frame = MakeScene(1, number).frame;
        const Clock::time_point began = Clock::now();
        if (!WriteAsCaptured((folder / SynthFileName(number)).string(), frame, CapturePieces, pause).ok)
            return {};
        lastByte[static_cast<std::size_t>(number)] = began + (CapturePieces - 1) * pause;
        after(number);
        std::this_thread::sleep_until(next += period);
    }
    return lastByte;
}

}  // namespace benchframes
