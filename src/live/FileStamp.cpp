#include "FileStamp.h"

#include <sys/stat.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size),
                     Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

std::chrono::nanoseconds QuietFor(const FileStamp& stamp)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::chrono::nanoseconds age = now - std::chrono::nanoseconds(stamp.modifiedNs);
    return age > std::chrono::nanoseconds::zero() ? age : std::chrono::nanoseconds::zero();
}
