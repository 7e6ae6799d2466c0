#include "HelperThreads.h"

#include <algorithm>
#include <system_error>
#include <utility>

unsigned WorkerCount(unsigned threads, std::size_t count)
{
    const unsigned wanted = threads != 0 ? threads : std::max(1U, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(wanted, count)));
}

HelperThreads::HelperThreads(std::string kind, std::stop_token stop, ThreadStarter start)
    : m_kind(std::move(kind)), m_start(std::move(start)), m_forward(std::move(stop), ForwardStop{&m_stop})
{
}

HelperThreads::~HelperThreads()
{
    StopAndJoin();
}

void HelperThreads::StopAndJoin()
{
    m_stop.request_stop();
    m_threads.clear();  // joins them
}

void HelperThreads::Start(std::function<void()> work)
{
    // Room first, so a thread once started is always held and joined.
    m_threads.reserve(m_threads.size() + 1);
    try {
        m_threads.push_back(m_start([this, work = std::move(work)] { Run(work); }));
    } catch (const std::system_error& error) {
        // The helpers started may wait for work that will never come: stop
        // them and join them before what they use goes.
        StopAndJoin();
        throw ThreadStartError("cannot start a " + m_kind + " thread: " + error.what());
    }
}

void HelperThreads::Run(const std::function<void()>& work) noexcept
{
    try {
        work();
    } catch (...) {
        Fail(std::current_exception());
    }
}

void HelperThreads::Fail(std::exception_ptr error) noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::move(error);
    }
    m_stop.request_stop();
}

void HelperThreads::ThrowFailure() const
{
    const std::lock_guard lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void HelperThreads::Join()
{
    for (std::jthread& thread : m_threads)
        thread.join();
    m_threads.clear();
    ThrowFailure();
}
