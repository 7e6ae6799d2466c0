#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// What happened to one name in the folder since the last wait.
struct NameEvents {
    bool putInPlace = false;  // created, moved in, removed or moved away
};

// What one wait on a folder brought.
struct FolderEvents {
    std::map<std::string, NameEvents> names;  // the names written to, put in place or removed
    bool overflow = false;                    // the system dropped events: every name needs a fresh look
    bool folderGone = false;                  // the folder itself was removed or moved away
};

// The system's word (inotify) on writes in one folder, and a wake-up that
// ends a wait at once. A wait sleeps until the folder changes, the timeout
// passes or Wake is called. The system tells of the folder's own removal
// only once no process works in it any more (a viewer started in it does),
// so a wait also looks, once a second, whether the folder's name still
// leads to it: one stat, never a look at the files.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // "" when the folder is watched, else "cannot follow <folder>: <reason>".
    const std::string& Error() const { return m_error; }

    // Waits for events, at most `timeout` when given; returns early and empty
    // after Wake. Fills in `events` with what came.
    void Wait(std::optional<std::chrono::milliseconds> timeout, FolderEvents& events);

    // Ends the current or next Wait at once. Safe from any thread and from a
    // signal handler.
    void Wake();

private:
    void ReadEvents(FolderEvents& events);
    bool StillThere() const;

    std::string m_folder;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    int m_inotify = -1;
    int m_wake = -1;
    std::string m_error;
};
