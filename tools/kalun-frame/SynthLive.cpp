#include "SynthLive.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "CaptureWrite.h"
#include "SignalStop.h"
#include "ToolOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame goes out in this many writes, with pauses that take about a third
// of the frame's time between them, and never so long that a follower's
// settle time could pass within one.
constexpr int CapturePieces = 4;
constexpr auto LongestPiecePause = std::chrono::milliseconds(20);

// Sleeps until `until`, or less when a stop is requested.
void SleepUntil(Clock::time_point until, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait_until(lock, stop, until, [] { return false; });
}

}  // namespace

int WriteLiveFrames(const std::filesystem::path& folder, const LiveCamera& camera,
                    const std::function<void(int number, const SynthScene& scene)>& written)
{
    const SignalStop stop;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / camera.framesPerSecond));
    const auto pause = std::min<Clock::duration>(period / (3 * (CapturePieces - 1)), LongestPiecePause);
    Clock::time_point next = Clock::now();
    for (int number = camera.firstNumber;; ++number) {
        const SynthScene scene = MakeScene(camera.seed, number, camera.scene);
        ThrowUnlessWritten(
            WriteAsCaptured((folder / SynthFileName(number)).string(), scene.frame, CapturePieces, pause));
        written(number, scene);
        const int framesWritten = number - camera.firstNumber + 1;
        if ((camera.count && framesWritten == *camera.count) || number == std::numeric_limits<int>::max())
            return framesWritten;
        // A camera that fell behind goes on at its rate rather than catching up in a burst.
        next = std::max(next + period, Clock::now() - period);
        SleepUntil(next, stop.Token());
        if (stop.Token().stop_requested())
            return framesWritten;
    }
}
