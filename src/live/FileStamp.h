#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// One version of a file as stat(2) shows it: which file it is, how long, and
// when its bytes and its inode last changed. Two looks at a file that give
// equal stamps saw the same bytes, unless it was rewritten within one tick of
// the file system's clock to the same length.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // st_mtim, since the epoch
    std::int64_t changedNs = 0;   // st_ctim, since the epoch

    // Whether both stamps are of the same file (not one put in its place).
    bool SameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file at `path`; none when there is no such file,
// or it is not a regular file.
std::optional<FileStamp> StampOf(const std::string& path);

// How long ago, by the system's clock, the stamp's bytes last changed (0 for
// a time in the future).
std::chrono::nanoseconds QuietFor(const FileStamp& stamp);
