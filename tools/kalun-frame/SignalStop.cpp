/*
 * Waits on a thread of its own for a stop signal, the time limit or the loss of the output's
 * reader, and turns the first of them into a stop request. The constructor blocks the signals,
 * opens the descriptors and registers the callback before it starts the thread, which uses them.
 * The destructor ends the thread first, then drops the callback and closes the descriptors.
 */
#include "SignalStop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <system_error>

#include "ToolError.h"

namespace {

sigset_t StopSignals()
{
    sigset_t signals;
    ::sigemptyset(&signals);
    ::sigaddset(&signals, SIGINT);
    ::sigaddset(&signals, SIGTERM);
    ::sigaddset(&signals, SIGHUP);
    ::sigaddset(&signals, SIGPIPE);
    return signals;
}

std::string SystemReason()
{
    return std::generic_category().message(errno);
}

// Standard output when it is a pipe: the system tells when its reader is
// gone (POLLERR) before any write fails, so a follower that has nothing to
// write yet still ends. Else -1, which poll passes over.
int PipeToWatch()
{
    struct stat status {};
    return ::fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode) ? STDOUT_FILENO : -1;
}

}  // namespace

SignalStop::SignalStop(std::optional<std::chrono::milliseconds> limit)
{
    const sigset_t signals = StopSignals();
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
        throw ToolError("cannot take over Ctrl+C: " + SystemReason());
    m_signals = ::signalfd(-1, &signals, SFD_CLOEXEC);
    m_ended = ::eventfd(0, EFD_CLOEXEC);
    m_stopped = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_signals < 0 || m_ended < 0 || m_stopped < 0) {
        // Taken before CloseAll, whose close calls may change errno.
        const std::string reason = SystemReason();
        CloseAll();
        throw ToolError("cannot take over Ctrl+C: " + reason);
    }
    // Runs for a stop from Watch and from Request alike. Nothing here reads the counter back, so
    // the descriptor stays readable.
    m_tellStopped.emplace(m_stop.get_token(), [this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopped, &one, sizeof one);
    });
    m_watcher = std::thread([this, limit] { Watch(limit); });
}

SignalStop::~SignalStop()
{
    if (m_watcher.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_ended, &one, sizeof one);
        m_watcher.join();
    }
    // Destroying the callback waits for one still running on another thread, so its write cannot
    // meet a closed descriptor.
    m_tellStopped.reset();
    CloseAll();
}

void SignalStop::CloseAll()
{
    if (m_signals >= 0)
        ::close(m_signals);
    if (m_ended >= 0)
        ::close(m_ended);
    if (m_stopped >= 0)
        ::close(m_stopped);
    m_signals = m_ended = m_stopped = -1;
}

void SignalStop::Watch(std::optional<std::chrono::milliseconds> limit)
{
    // The pipe asks for no events, as poll reports POLLERR regardless.
    pollfd fds[] = {{m_signals, POLLIN, 0}, {m_ended, POLLIN, 0}, {PipeToWatch(), 0, 0}};
    const auto deadline = std::chrono::steady_clock::now() + limit.value_or(std::chrono::milliseconds::zero());
    for (;;) {
        int waitMs = -1;
        if (limit) {
            // Rounded up: with 0.4 ms left, rounding down would wait 0 and stop early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        const int ready = ::poll(fds, 3, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // Tested first, so that the destructor's wake-up does not become a stop request.
        if (ready >= 0 && (fds[1].revents & POLLIN) != 0)
            return;
        // A signal, the reader gone, the limit reached, or poll failing:
        // stopping is the safe answer.
        m_stop.request_stop();
        return;
    }
}
