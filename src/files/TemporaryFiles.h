#pragma once

#include <string>

// The temporary files being written, removed when the process is ended by a
// signal (RemoveTemporaryFilesOnSignals), so an interrupted command leaves
// none behind. A file is registered while it is written and unregistered
// once it is renamed into place or removed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    int m_slot = -1;  // none when too many are written at once: that file is left
};

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the registered
// temporary files, then end the process as the signal would have. A signal
// that is blocked (SignalStop) never reaches this.
void RemoveTemporaryFilesOnSignals();
