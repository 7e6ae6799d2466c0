#include "LibraryMessages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

#include <cassert>
#include <cstdio>
#include <sstream>

namespace {

// Enough for any library's few lines; more is not read.
constexpr std::size_t MaxStderrBytes = 4096;

std::vector<std::string>* activeWarnings = nullptr;
QtMessageHandler earlierHandler = nullptr;

// Libraries also say harmless things (libpng's warnings about colour profiles
// come as info): only a warning or worse means the work did not go as asked.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && activeWarnings != nullptr)
        activeWarnings->push_back(message.toStdString());
}

}  // namespace

LibraryMessages::LibraryMessages()
{
    assert(activeWarnings == nullptr);
    activeWarnings = &m_warnings;
    earlierHandler = qInstallMessageHandler(Collect);
    std::fflush(stderr);
    m_scratch = ::memfd_create("library-messages", MFD_CLOEXEC);
    m_savedStderr = m_scratch >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (m_savedStderr < 0 || ::dup2(m_scratch, STDERR_FILENO) < 0) {
        // Without a scratch file the libraries' lines stay on stderr, as before.
        if (m_savedStderr >= 0)
            ::close(m_savedStderr);
        if (m_scratch >= 0)
            ::close(m_scratch);
        m_savedStderr = m_scratch = -1;
    }
}

LibraryMessages::~LibraryMessages()
{
    if (m_savedStderr >= 0) {
        std::fflush(stderr);
        ::dup2(m_savedStderr, STDERR_FILENO);
        ::close(m_savedStderr);
        ::close(m_scratch);
    }
    qInstallMessageHandler(earlierHandler);
    activeWarnings = nullptr;
}

std::vector<std::string> LibraryMessages::Warnings() const
{
    std::vector<std::string> warnings = m_warnings;
    if (m_scratch < 0)
        return warnings;
    std::fflush(stderr);
    std::string text(MaxStderrBytes, '\0');
    const ssize_t got = ::pread(m_scratch, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty())
            warnings.push_back(line);
    }
    return warnings;
}
