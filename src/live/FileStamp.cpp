#include "FileStamp.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp StampOfStatus(const struct stat& status)
{
    return FileStamp{status.st_dev,
                     status.st_ino,
                     static_cast<std::uint64_t>(status.st_size),
                     Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim),
                     S_ISREG(status.st_mode)};
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return StampOfStatus(status);
    if (errno != ENOENT) {
        // There, but not to be looked at: judged as an unreadable frame.
        FileStamp unreadable;
        unreadable.regular = false;
        return unreadable;
    }
    // A link to nothing is an entry still, as a scan of the folder lists it.
    if (::lstat(path.c_str(), &status) == 0) {
        FileStamp link = StampOfStatus(status);
        link.regular = false;
        return link;
    }
    return std::nullopt;
}
