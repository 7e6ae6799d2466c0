#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "FileKind.h"

InputFile::InputFile(const std::string& path)
{
    // The operating system sees a name only up to its first NUL, which would
    // open a different file than the one typed.
    if (path.find('\0') != std::string::npos) {
        m_error = "the name holds a NUL character";
        return;
    }
    // Non-blocking, so that opening a pipe without a writer does not wait; the
    // kind is checked on the open file, so it cannot change between check and read.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        m_error = std::generic_category().message(errno);
    else
        m_error = NotRegularReason(status.st_mode);
    if (!m_error.empty()) {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
        return;
    }
    // O_NONBLOCK stays set: reads of a regular file do not heed it.
    m_size = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int InputFile::Release()
{
    return std::exchange(m_fd, -1);
}
