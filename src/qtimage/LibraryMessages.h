#pragma once

#include <string>
#include <vector>

// While it lives, what Qt and the image libraries under it say is collected
// here instead of reaching the user: Qt's warnings and libjpeg's ("Premature
// end of JPEG file") come through Qt's message handler, libpng's errors
// ("libpng error: Read Error") are written straight onto stderr, so stderr
// goes to a scratch file meanwhile. kalun-frame's user then sees one line, the
// tool's own, which may quote them. One collector at a time, on one thread;
// the handler and stderr before it are put back when it ends.
class LibraryMessages {
public:
    LibraryMessages();
    ~LibraryMessages();
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

    // The warnings and errors said so far, one a line, oldest first (Qt's
    // before stderr's); debug and info messages are dropped.
    std::vector<std::string> Warnings() const;

private:
    std::vector<std::string> m_warnings;
    int m_savedStderr = -1;
    int m_scratch = -1;
};
