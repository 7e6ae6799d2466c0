#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TemporaryFiles.h"

// What a write came to: ok, or `error` as "cannot write <path>: <reason>".
struct FileWriteResult {
    bool ok = true;
    std::string error;
};

// Whether a finished file waits for the disk (fsync) before it is put in place.
// A set of many small files that can be made again may skip the wait.
enum class WaitForDisk { Yes, No };

// A file written whole or not at all. The bytes go into a new temporary file
// in the target's folder, which Commit renames over the target, so a failure at
// any point leaves an earlier file of that name exactly as it was. A target
// that is a folder, pipe, device or socket, or a link to one or to nothing, is
// refused: it is never replaced. A link to a regular file is followed, and the
// file it names is replaced, keeping its permissions. A process ended by a
// signal leaves no temporary file (RemoveTemporaryFilesOnSignals).
class OutputFile {
public:
    explicit OutputFile(std::string path, WaitForDisk wait = WaitForDisk::Yes);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and creates the temporary file.
    FileWriteResult Open();
    // Appends `bytes`; after a failure every later call fails the same way.
    FileWriteResult Write(std::span<const std::uint8_t> bytes);
    FileWriteResult Write(std::string_view text);
    // Flushes, closes and renames the temporary file over the target.
    FileWriteResult Commit();

private:
    FileWriteResult Fail(const std::string& reason);
    FileWriteResult FailWithErrno(int error);
    void Discard();

    std::string m_path;
    WaitForDisk m_wait;
    std::string m_target;
    std::string m_temporary;
    std::optional<TemporaryFile> m_registered;
    int m_fd = -1;
    FileWriteResult m_state{false, {}};
};

// Writes `bytes` to `path` whole or not at all, as OutputFile does.
FileWriteResult SaveFile(const std::string& path, std::span<const std::uint8_t> bytes,
                         WaitForDisk wait = WaitForDisk::Yes);
