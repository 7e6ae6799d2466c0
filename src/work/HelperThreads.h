#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ThreadStarter.h"

// The workers to use for `count` items when `threads` were asked for (0: one
// per core): at least 1, and never more than there are items.
unsigned WorkerCount(unsigned threads, std::size_t count);

// Work that could not go on because one of its threads could not be started.
struct ThreadStartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The helper threads a pool runs beside its caller, and the one way every
// pool of the core fails: the first exception thrown on any of its threads,
// the caller's included (std::bad_alloc, say), stops the others and is thrown
// again on the caller's thread once they have ended; a helper that cannot be
// started stops and joins those started, and the caller gets a
// ThreadStartError. Nothing a worker throws reaches std::terminate, and work
// built on a pool (a scan, a fit, a report) throws what its pool threw.
// The group stops and joins its helpers when it ends, so a pool declares it
// after everything its helpers use.
class HelperThreads {
public:
    // `kind` names the threads in a ThreadStartError ("cannot start a scan
    // thread: ..."); a stop request of `stop` stops the helpers too.
    HelperThreads(std::string kind, std::stop_token stop, ThreadStarter start = StartThread);
    ~HelperThreads();

    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Starts a helper running `work`, which should end once Stopped() is set.
    void Start(std::function<void()> work);
    // Runs `work` on this thread; what it throws is kept as a helper's is.
    void Run(const std::function<void()>& work) noexcept;
    // Set by the caller's stop request, by a failure, and by the group's end.
    std::stop_token Stopped() const { return m_stop.get_token(); }
    // Throws the first failure, if there was one.
    void ThrowFailure() const;
    // Waits for every helper to end, then throws the first failure, if any.
    void Join();

private:
    // Passes a stop request of the caller on to the group's own.
    struct ForwardStop {
        std::stop_source* target;
        void operator()() const { target->request_stop(); }
    };
    // Keeps `error` if it is the first, and asks every worker to stop.
    void Fail(std::exception_ptr error) noexcept;
    void StopAndJoin();

    std::string m_kind;
    ThreadStarter m_start;
    std::stop_source m_stop;
    std::stop_callback<ForwardStop> m_forward;
    mutable std::mutex m_mutex;
    std::exception_ptr m_failure;  // the first, under m_mutex
    std::vector<std::jthread> m_threads;
};
