#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

// Turns Ctrl+C (SIGINT), SIGTERM, a closed terminal (SIGHUP) and a reader of
// standard output gone (SIGPIPE, whose write then fails with EPIPE) into a
// stop request, and so does the end of `limit` when one is given. The
// signals are blocked on the calling thread, and so on every thread it
// starts later, and read from a signalfd by a thread of this object's own:
// no work runs in a signal handler. They stay blocked once it is gone,
// until the command ends: a second Ctrl+C cannot cut a report short as it
// is written. Make it before any other thread.
class SignalStop {
public:
    explicit SignalStop(std::optional<std::chrono::milliseconds> limit = std::nullopt);
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    std::stop_token Token() const { return m_stop.get_token(); }
    // Asks for the stop from inside the command (a count reached).
    void Request() { m_stop.request_stop(); }
    // A descriptor that becomes readable once the stop is requested, for a
    // wait (poll) that must give way to it.
    int StoppedDescriptor() const { return m_stopped; }

private:
    void Watch(std::optional<std::chrono::milliseconds> limit);
    void CloseAll();

    std::stop_source m_stop;
    int m_signals = -1;
    int m_ended = -1;    // tells the watching thread to end
    int m_stopped = -1;  // readable once stopped
    std::optional<std::stop_callback<std::function<void()>>> m_tellStopped;
    std::thread m_watcher;
};
