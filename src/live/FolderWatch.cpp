#include "FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

// File systems whose writes by other hosts or processes the system does not
// report to a watch here (statfs(2) f_type values, from linux/magic.h).
struct FileSystemKind {
    std::int64_t magic;
    const char* name;
};
constexpr FileSystemKind UnwatchableKinds[] = {
    {0x6969, "a network file system (nfs)"},      {0x517B, "a network file system (smb)"},
    {0xFF534D42, "a network file system (cifs)"}, {0xFE534D42, "a network file system (smb2)"},
    {0x01021997, "a network file system (9p)"},   {0x00C36400, "a network file system (ceph)"},
    {0x5346414F, "a network file system (afs)"},  {0x65735546, "a user-space file system (fuse)"},
};

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

// The system's limits on watching, named with the setting that raises them.
std::string LimitReason(int error, bool addingWatch)
{
    if (addingWatch && error == ENOSPC)
        return "the limit of inotify watches is reached (/proc/sys/fs/inotify/max_user_watches, "
               "sysctl fs.inotify.max_user_watches)";
    if (!addingWatch && error == EMFILE)
        return "the limit of inotify instances is reached (/proc/sys/fs/inotify/max_user_instances, "
               "sysctl fs.inotify.max_user_instances)";
    return "inotify cannot be had: " + SystemReason(error);
}

void AddEvent(std::uint32_t mask, const std::string& name, FolderEvents& events)
{
    if ((mask & IN_Q_OVERFLOW) != 0)
        events.lookAtAll = true;
    if ((mask & FolderGoneEvents) != 0)
        events.folderGone = true;
    if (name.empty())
        return;
    NameEvents& named = events.names[name];
    named.putInPlace = named.putInPlace || (mask & PutInPlaceEvents) != 0;
    // Events come in the order they happened: the last word counts.
    if ((mask & (IN_CREATE | IN_MODIFY | IN_MOVED_FROM | IN_DELETE)) != 0)
        named.closedAfterWrite = named.renamedIn = false;
    if ((mask & IN_CLOSE_WRITE) != 0)
        named.closedAfterWrite = true;
    if ((mask & IN_MOVED_TO) != 0)
        named.renamedIn = true;
}

}  // namespace

std::string UnwatchableFileSystem(const std::string& folder)
{
    struct statfs status {};
    if (::statfs(folder.c_str(), &status) != 0)
        return "";
    const auto magic = static_cast<std::int64_t>(static_cast<std::uint32_t>(status.f_type));
    const auto* kind = std::find_if(std::begin(UnwatchableKinds), std::end(UnwatchableKinds),
                                    [magic](const FileSystemKind& known) { return known.magic == magic; });
    return kind == std::end(UnwatchableKinds) ? "" : kind->name;
}

FolderWatch::FolderWatch(const std::string& folder, std::optional<std::chrono::milliseconds> poll) : m_folder(folder)
{
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (folder.find('\0') != std::string::npos) {
        m_error = "cannot follow " + folder + ": the name holds a NUL character";
        return;
    }
    struct stat status {};
    if (m_wake < 0 || ::stat(folder.c_str(), &status) != 0) {
        m_error = "cannot follow " + folder + ": " + SystemReason(errno);
        return;
    }
    if (!S_ISDIR(status.st_mode)) {
        m_error = "cannot follow " + folder + ": not a folder";
        return;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    if (poll) {
        FollowByListing(*poll, "as asked");
        return;
    }
    if (const std::string unwatchable = UnwatchableFileSystem(folder); !unwatchable.empty()) {
        FollowByListing(DefaultPollInterval, "on " + unwatchable + " the system does not tell of every write");
        return;
    }
    if (const std::string limit = StartWatching(); !limit.empty())
        FollowByListing(DefaultPollInterval, limit);
}

// Watches the folder with inotify; returns why the system cannot watch it
// when that is a limit to fall back from, else "" (watched, or m_error set).
std::string FolderWatch::StartWatching()
{
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return LimitReason(errno, false);
    if (::inotify_add_watch(m_inotify, m_folder.c_str(), WatchedEvents) < 0) {
        const int error = errno;
        if (error == ENOSPC || error == ENOMEM)
            return LimitReason(error, true);
        m_error = "cannot follow " + m_folder + ": " + SystemReason(error);
        return "";
    }
    m_how = "as the system tells of each write (inotify)";
    return "";
}

void FolderWatch::FollowByListing(std::chrono::milliseconds interval, const std::string& why)
{
    if (m_inotify >= 0)
        ::close(m_inotify);
    m_inotify = -1;
    m_poll = std::max(interval, std::chrono::milliseconds(1));
    m_nextListing = std::chrono::steady_clock::now() + *m_poll;
    m_how = "by listing it every " + std::to_string(m_poll->count()) + " ms (" + why + ")";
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

int FolderWatch::WaitMs(std::optional<std::chrono::milliseconds> timeout) const
{
    std::int64_t waitMs = timeout ? timeout->count() : FolderCheckMs;
    if (m_poll) {
        const auto toListing =
            std::chrono::ceil<std::chrono::milliseconds>(m_nextListing - std::chrono::steady_clock::now());
        waitMs = std::min<std::int64_t>(waitMs, toListing.count());
    }
    return static_cast<int>(std::clamp<std::int64_t>(waitMs, 0, FolderCheckMs));
}

void FolderWatch::Wait(std::optional<std::chrono::milliseconds> timeout, FolderEvents& events)
{
    pollfd fds[] = {{m_wake, POLLIN, 0}, {m_inotify, POLLIN, 0}};
    const int ready = ::poll(fds, m_inotify >= 0 ? 2 : 1, WaitMs(timeout));
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
        return;
    }
    if (m_poll && std::chrono::steady_clock::now() >= m_nextListing) {
        events.lookAtAll = true;
        m_nextListing = std::chrono::steady_clock::now() + *m_poll;
    }
    if (ready > 0 && m_inotify >= 0)
        ReadEvents(events);
    else
        events.folderGone = !StillThere();  // the timeout, or a signal: the caller looks again either way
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
