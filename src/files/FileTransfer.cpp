/*
 * Moves a whole span through read or write, either of which may handle fewer bytes than asked.
 * Each pass resumes after the bytes already moved, and an interrupted call is repeated without
 * changing that count.
 */
#include "FileTransfer.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Makes `call` (a read or write) again for as long as a signal interrupts it.
template <typename Call>
ssize_t Uninterrupted(Call call)
{
    ssize_t got = 0;
    do
        got = call();
    while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

ssize_t ReadUpTo(int fd, std::span<std::byte> buffer)
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = Uninterrupted([&] { return ::read(fd, buffer.data() + filled, buffer.size() - filled); });
        if (got < 0)
            return -1;
        // End of file is not a failure: the short count is returned, 0 for an empty file.
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

int WriteAll(int fd, std::span<const std::byte> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t got = Uninterrupted([&] { return ::write(fd, bytes.data() + written, bytes.size() - written); });
        // Bytes from earlier passes stay written, so the caller must treat the file as incomplete.
        if (got < 0)
            return errno;
        written += static_cast<std::size_t>(got);
    }
    return 0;
}
