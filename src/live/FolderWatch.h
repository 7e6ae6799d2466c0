#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// What happened to one name in the folder since the last wait.
struct NameEvents {
    bool putInPlace = false;        // created, moved in, removed or moved away
    bool renamedIn = false;         // moved in: a writer that renames puts a finished file in place
    bool closedAfterWrite = false;  // its writer closed it, and nothing wrote to it after
};

// What one wait on a folder brought.
struct FolderEvents {
    std::map<std::string, NameEvents> names;  // the names written to, put in place or removed
    // The system dropped events, or it is time to list the folder again
    // (following by listing): every name needs a fresh look.
    bool lookAtAll = false;
    bool folderGone = false;  // the folder itself was removed or moved away
};

// Following by listing the folder at this interval, when not asked for another.
inline constexpr std::chrono::milliseconds DefaultPollInterval{200};

// The word on writes in one folder, and a wake-up that ends a wait at once.
// The system (inotify) tells of each write as it happens; where it cannot
// (a network or FUSE file system, whose other writers it never sees, or its
// limits reached) or when asked to, the folder is listed at an interval
// instead. A wait sleeps until the folder changes, the timeout passes or
// Wake is called. The system tells of the folder's own removal only once no
// process works in it any more (a viewer started in it does), so a wait also
// looks, once a second, whether the folder's name still leads to it: one
// stat, never a look at the files.
class FolderWatch {
public:
    // `poll`: list the folder at that interval, never asking the system.
    explicit FolderWatch(const std::string& folder, std::optional<std::chrono::milliseconds> poll = std::nullopt);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // "" when the folder is followed, else "cannot follow <folder>: <reason>".
    const std::string& Error() const { return m_error; }
    // How the folder is followed, for a person: "as the system tells of each
    // write (inotify)", or "by listing it every 200 ms: <why>".
    const std::string& How() const { return m_how; }
    // The listing interval when following by listing.
    std::optional<std::chrono::milliseconds> PollInterval() const { return m_poll; }

    // Waits for events, at most `timeout` when given; returns early and empty
    // after Wake. Fills in `events` with what came.
    void Wait(std::optional<std::chrono::milliseconds> timeout, FolderEvents& events);

    // Ends the current or next Wait at once. Safe from any thread and from a
    // signal handler.
    void Wake();

private:
    std::string StartWatching();
    void FollowByListing(std::chrono::milliseconds interval, const std::string& why);
    int WaitMs(std::optional<std::chrono::milliseconds> timeout) const;
    void ReadEvents(FolderEvents& events);
    bool StillThere() const;

    std::string m_folder;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    int m_inotify = -1;
    int m_wake = -1;
    std::optional<std::chrono::milliseconds> m_poll;
    std::chrono::steady_clock::time_point m_nextListing;
    std::string m_how;
    std::string m_error;
};

// Why the system's word on writes in `folder` cannot be trusted, from the
// kind of its file system ("a network file system (nfs)"), or "".
std::string UnwatchableFileSystem(const std::string& folder);
