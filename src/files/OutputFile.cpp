/*
 * Replaces a file by way of a temporary one beside it. Open settles the real target and creates
 * the temporary file, Write appends to it, and Commit syncs, closes and renames it. The calls
 * share m_state, which is ok only between a successful Open and the first failure or the Commit;
 * outside that span Write and Commit return the stored error. Failures and the destructor both end
 * in Discard, which removes what was not committed.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "FileKind.h"
#include "FileTransfer.h"

namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another
// writer picking the same random name at the same moment.
constexpr int TemporaryNameAttempts = 100;
constexpr mode_t NewFileMode = 0666;  // narrowed by the umask, as any new file
// Includes the set-user-ID, set-group-ID and sticky bits besides the nine access bits.
constexpr mode_t PermissionBits = 07777;

std::string Reason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

// Stays in the target's folder because rename cannot cross file systems: "out/a.bin" gives
// "out/.a.bin.tmp-" plus a random number.
std::string TemporaryNameFor(const std::string& target, std::mt19937_64& random)
{
    const std::filesystem::path path(target);
    const std::string suffix = std::to_string(random());
    return (path.parent_path() / ("." + path.filename().string() + ".tmp-" + suffix)).string();
}

// Puts the rename itself on disk. The new file is already in place by then,
// so a folder that cannot be synced (some file systems refuse) is not a failure.
void SyncFolderOf(const std::string& target)
{
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // A bare name such as "a.bin" has an empty parent path, which open would reject.
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The message reads m_path, not the moved-from parameter; this works because m_path is declared
// before m_state.
OutputFile::OutputFile(std::string path, WaitForDisk wait)
    : m_path(std::move(path)), m_wait(wait), m_state{false, "cannot write " + m_path + ": not opened"}
{
}

OutputFile::~OutputFile()
{
    Discard();
}

FileWriteResult OutputFile::Fail(const std::string& reason)
{
    Discard();
    m_state = {false, "cannot write " + m_path + ": " + reason};
    return m_state;
}

FileWriteResult OutputFile::FailWithErrno(int error)
{
    return Fail(Reason(error));
}

// Unlinks before giving up the registration, so a signal between the two still finds the path.
// Repeating the call does nothing, as both the descriptor and the name are reset.
void OutputFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_registered.reset();
    m_temporary.clear();
}

FileWriteResult OutputFile::Open()
{
    if (m_fd >= 0)
        return Fail("opened twice");
    if (m_path.empty())
        return Fail("no file name");
    m_target = m_path;
    struct stat existing {};
    // lstat looks at a link itself, not at what it names; ENOENT just means a new file will be
    // created.
    bool replacing = ::lstat(m_path.c_str(), &existing) == 0;
    if (!replacing && errno != ENOENT)
        return FailWithErrno(errno);
    if (replacing && S_ISLNK(existing.st_mode)) {
        // Overwrites `existing` with the linked file's status, so the kind check and the
        // permissions below concern that file.
        if (::stat(m_path.c_str(), &existing) != 0)
            return errno == ENOENT ? Fail("it is a link to a missing file") : FailWithErrno(errno);
        std::error_code error;
        // With the resolved path, the rename replaces the linked file and leaves the link in
        // place.
        m_target = std::filesystem::canonical(m_path, error).string();
        if (error)
            return Fail(error.message());
    }
    if (replacing && !NotRegularReason(existing.st_mode).empty())
        return Fail(NotRegularReason(existing.st_mode));

    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < TemporaryNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = TemporaryNameFor(m_target, random);
        // Registered before it exists, so a signal never leaves it behind.
        m_registered.reset();
        m_registered.emplace(m_temporary);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode);
        // EEXIST leads to another name; any other error would recur, so it ends the loop.
        if (m_fd < 0 && errno != EEXIST) {
            const int error = errno;
            m_registered.reset();
            // Cleared before failing, or Discard would unlink a name this object did not create.
            m_temporary.clear();
            return FailWithErrno(error);
        }
    }
    if (m_fd < 0) {
        m_registered.reset();
        m_temporary.clear();
        return FailWithErrno(EEXIST);
    }
    // The umask narrowed the mode at creation; fchmod is not subject to it and restores the old
    // file's bits exactly.
    if (replacing && ::fchmod(m_fd, existing.st_mode & PermissionBits) != 0)
        return FailWithErrno(errno);
    m_state = {};
    return m_state;
}

FileWriteResult OutputFile::Write(std::span<const std::uint8_t> bytes)
{
    if (!m_state.ok)
        return m_state;
    if (const int error = WriteAll(m_fd, std::as_bytes(bytes)); error != 0)
        return FailWithErrno(error);
    return m_state;
}

FileWriteResult OutputFile::Write(std::string_view text)
{
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileWriteResult OutputFile::Commit()
{
    if (!m_state.ok)
        return m_state;
    // Must precede the rename, or a crash could leave the target's name on data that never reached
    // the disk.
    if (m_wait == WaitForDisk::Yes && ::fsync(m_fd) != 0)
        return FailWithErrno(errno);
    // Given up before closing, so that a failed close does not make Discard close the same number
    // again.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return FailWithErrno(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return FailWithErrno(errno);
    m_registered.reset();
    // The temporary name is gone after the rename; forgetting it keeps Discard from unlinking it.
    m_temporary.clear();
    if (m_wait == WaitForDisk::Yes)
        SyncFolderOf(m_target);
    // The success is copied out first, since the object then turns to a failed state that refuses
    // further writes and commits.
    const FileWriteResult done = m_state;
    m_state = {false, "cannot write " + m_path + ": already written"};
    return done;
}

FileWriteResult SaveFile(const std::string& path, std::span<const std::uint8_t> bytes, WaitForDisk wait)
{
    OutputFile file(path, wait);
    if (FileWriteResult opened = file.Open(); !opened.ok)
        return opened;
    if (FileWriteResult written = file.Write(bytes); !written.ok)
        return written;
    return file.Commit();
}
