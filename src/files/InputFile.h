#pragma once

#include <cstdint>
#include <string>

// A regular file opened for reading. Anything else is refused before a byte
// is read, with the reason NotRegularReason gives: a folder, a pipe (opening
// one never waits for a writer), a device, a socket, or a link to one. So a
// reader of whole files never waits on a pipe nor reads a device without end.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // "" when the file is open, else why not: the system's reason ("No such
    // file or directory"), the file's kind ("it is a pipe"), or a NUL in the name.
    const std::string& Error() const { return m_error; }
    // The file's length in bytes when it was opened.
    std::uint64_t Size() const { return m_size; }
    // The open descriptor, which the caller closes from then on; -1 after a failure.
    int Release();

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_error;
};
