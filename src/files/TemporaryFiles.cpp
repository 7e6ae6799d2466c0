/*
 * Keeps a process-wide table of paths for a signal handler to unlink. A slot goes from Free
 * through Claimed to Registered and back to Free; the handler acts on Registered slots only, so it
 * skips a path still being copied.
 */
#include "TemporaryFiles.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace {

// The registry a signal handler reads: fixed slots, so the handler needs no
// lock and no allocation, only atomics and unlink(2).
constexpr int TemporarySlots = 64;
enum SlotState : int { Free, Claimed, Registered };

struct TemporarySlot {
    std::atomic<int> state{Free};
    char path[PATH_MAX]{};
};
// A lock inside the atomic could deadlock the handler if it interrupted the lock's holder.
static_assert(std::atomic<int>::is_always_lock_free);

TemporarySlot Registry[TemporarySlots];

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (TemporarySlot& slot : Registry) {
        if (slot.state.load() == Registered)
            ::unlink(slot.path);
    }
    std::signal(signal, SIG_DFL);
    // With the default action restored, the parent sees a process ended by this signal.
    std::raise(signal);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path)
{
    // The terminating NUL must fit too; a longer path stays unregistered with m_slot at -1.
    if (path.size() >= PATH_MAX)
        return;
    for (int slot = 0; slot < TemporarySlots; ++slot) {
        int expected = Free;
        // The exchange succeeds for one thread only, so two cannot claim the same slot.
        if (Registry[slot].state.compare_exchange_strong(expected, Claimed)) {
            std::memcpy(Registry[slot].path, path.c_str(), path.size() + 1);
            Registry[slot].state.store(Registered);
            m_slot = slot;
            return;
        }
    }
}

TemporaryFile::~TemporaryFile()
{
    if (m_slot < 0)
        return;
    Registry[m_slot].state.store(Free);
}

void RemoveTemporaryFilesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
}
