#include "FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {

// Writes, closes after writing, renames and removals; not opens or reads,
// which the follower's own reading would cause.
constexpr std::uint32_t WatchedEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                        IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

constexpr std::uint32_t PutInPlaceEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr std::uint32_t FolderGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// How long a wait goes at most before looking whether the folder is still there.
constexpr int FolderCheckMs = 1000;

std::string SystemReason()
{
    return std::generic_category().message(errno);
}

void AddEvent(std::uint32_t mask, const std::string& name, FolderEvents& events)
{
    if ((mask & IN_Q_OVERFLOW) != 0)
        events.overflow = true;
    if ((mask & FolderGoneEvents) != 0)
        events.folderGone = true;
    if (name.empty())
        return;
    NameEvents& named = events.names[name];
    named.putInPlace = named.putInPlace || (mask & PutInPlaceEvents) != 0;
}

}  // namespace

FolderWatch::FolderWatch(const std::string& folder) : m_folder(folder)
{
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_inotify < 0 || m_wake < 0)
        m_error = "cannot follow " + folder + ": " + SystemReason();
    else if (folder.find('\0') != std::string::npos)
        m_error = "cannot follow " + folder + ": the name holds a NUL character";
    else if (::inotify_add_watch(m_inotify, folder.c_str(), WatchedEvents) < 0)
        m_error = "cannot follow " + folder + ": " + SystemReason();
    struct stat status {};
    if (m_error.empty() && ::stat(folder.c_str(), &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
    }
}

bool FolderWatch::StillThere() const
{
    struct stat status {};
    return ::stat(m_folder.c_str(), &status) == 0 && status.st_dev == m_device && status.st_ino == m_inode;
}

FolderWatch::~FolderWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
    if (m_wake >= 0)
        ::close(m_wake);
}

void FolderWatch::Wake()
{
    const std::uint64_t one = 1;
    // A full counter still wakes the waiter; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void FolderWatch::Wait(std::optional<std::chrono::milliseconds> timeout, FolderEvents& events)
{
    pollfd fds[] = {{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}};
    const int waitMs =
        timeout ? static_cast<int>(std::clamp<std::int64_t>(timeout->count(), 0, FolderCheckMs)) : FolderCheckMs;
    if (::poll(fds, 2, waitMs) <= 0) {
        // The timeout, or a signal: the caller looks again either way.
        events.folderGone = !StillThere();
        return;
    }
    if ((fds[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
        return;
    }
    ReadEvents(events);
}

void FolderWatch::ReadEvents(FolderEvents& events)
{
    // The system pads each name so that the next event starts aligned.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got <= 0)
            return;  // drained (EAGAIN), or interrupted: the next wait goes on
        const auto end = static_cast<std::size_t>(got);
        for (std::size_t at = 0; at + sizeof(inotify_event) <= end;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::size_t next = at + sizeof(inotify_event) + event->len;
            if (next > end)
                return;
            AddEvent(event->mask, std::string(event->name, ::strnlen(event->name, event->len)), events);
            at = next;
        }
    }
}
