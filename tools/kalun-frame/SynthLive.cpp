#include "SynthLive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "SignalStop.h"
#include "ToolError.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame goes out in this many writes, with pauses that take about a third
// of the frame's time between them, and never so long that a follower's
// settle time could pass within one.
constexpr int CapturePieces = 4;
constexpr auto LongestPiecePause = std::chrono::milliseconds(20);

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

void WriteAsCaptured(const std::filesystem::path& path, const FrameData& frame, Clock::duration pause)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    const std::size_t piece = (frame.size() + CapturePieces - 1) / CapturePieces;
    for (std::size_t at = 0; ok && at < frame.size(); at += piece) {
        if (at > 0)
            std::this_thread::sleep_for(pause);
        ok = WriteAll(fd, std::span(frame).subspan(at, std::min(piece, frame.size() - at)));
    }
    int error = ok ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        throw ToolError("cannot write " + path.string() + ": " + std::generic_category().message(error));
    }
}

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
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / camera.framesPerSecond));
    const auto pause = std::min<Clock::duration>(period / (3 * (CapturePieces - 1)), LongestPiecePause);
    Clock::time_point next = Clock::now();
    for (int number = 1;; ++number) {
        const SynthScene scene = MakeScene(camera.seed, number, camera.scene);
        WriteAsCaptured(folder / SynthFileName(number), scene.frame, pause);
        written(number, scene);
        if (camera.count && number == *camera.count)
            return number;
        // A camera that fell behind goes on at its rate rather than catching up in a burst.
        next = std::max(next + period, Clock::now() - period);
        SleepUntil(next, stop.Token());
        if (stop.Token().stop_requested())
            return number;
    }
}
