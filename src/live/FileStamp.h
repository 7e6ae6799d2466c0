#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

// One version of a folder entry as stat(2) shows it: which file it is, how
// long, and when its bytes and its inode last changed. Two looks at a file
// that give equal stamps saw the same bytes, unless it was rewritten within
// one tick of the file system's clock to the same length.
// An entry that is no regular file (a pipe, a device, a folder, a link to
// nothing) has `regular` false; so has one that cannot be looked at (its
// folder may not be searched), with the rest of the stamp zero.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // st_mtim, since the epoch
    std::int64_t changedNs = 0;   // st_ctim, since the epoch
    bool regular = true;

    // Whether both stamps are of the same file (not one put in its place).
    bool SameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the entry at `path`, following a link; none when there is no
// such entry.
std::optional<FileStamp> StampOf(const std::string& path);
