/*
 * Writes a frame to its final path in timed pieces, so a concurrent reader can see it grow. One
 * helper pushes each piece out completely, and the first failure stops the loop, after which the
 * file is closed and unlinked.
 */
#include "CaptureWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <system_error>
#include <thread>

namespace {

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        // write() may take fewer bytes than asked, so only the accepted ones are dropped.
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace

FileWriteResult WriteAsCaptured(const std::string& path, const FrameData& frame, int pieces,
                                std::chrono::nanoseconds pause)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // Rounded up so no tail is left over: 10 bytes in 4 pieces go as 3, 3, 3, 1.
    const std::size_t piece = (frame.size() + std::max(pieces, 1) - 1) / std::max(pieces, 1);
    for (std::size_t at = 0; ok && at < frame.size(); at += piece) {
        if (at > 0)
            std::this_thread::sleep_for(pause);
        ok = WriteAll(fd, std::span(frame).subspan(at, std::min(piece, frame.size() - at)));
    }
    // Saved before close() and unlink() can overwrite errno.
    int error = ok ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok)
        return {};
    ::unlink(path.c_str());
    return {false, "cannot write " + path + ": " + std::generic_category().message(error)};
}
