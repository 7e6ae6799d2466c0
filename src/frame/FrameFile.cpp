#include "FrameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <system_error>

#include "FileKind.h"
#include "FileTransfer.h"
#include "ShownName.h"

namespace {

std::string Failure(const std::string& path, int errorNumber)
{
    return path + ": " + std::generic_category().message(errorNumber);
}

}  // namespace

FrameReadResult ReadFrameInto(const std::string& path, FrameData& frame)
{
    FrameReadResult result;
    // The operating system sees a name only up to its first NUL, which would
    // open a different file than the one typed.
    if (path.find('\0') != std::string::npos) {
        result.error = ShownName(path) + ": the name holds a NUL character";
        return result;
    }
    // Opening a named pipe waits for a writer unless it is non-blocking, and
    // the descriptor stays so: a regular file or a device reads as usual, a
    // pipe without a writer reads as empty, and a pipe with nothing to read
    // fails at once rather than waiting for a write that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = Failure(path, errno);
        return result;
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const bool regular = known && S_ISREG(status.st_mode);
    // Read into scratch so that a read failing part-way leaves the frame as it was.
    FrameData scratch{};
    const ssize_t got = ReadUpTo(fd, std::as_writable_bytes(std::span(scratch)));
    const int readError = errno;
    ::close(fd);
    if (got < 0 && readError == EAGAIN && known) {
        result.error = path + ": " + NotRegularReason(status.st_mode) + " with nothing to read";
        return result;
    }
    if (got < 0) {
        result.error = Failure(path, readError);
        return result;
    }
    frame = scratch;
    result.ok = true;
    result.bytesRead = static_cast<std::size_t>(got);
    if (regular)
        result.fileBytes = static_cast<std::uint64_t>(status.st_size);
    return result;
}
