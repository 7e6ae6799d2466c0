/*
 * Gathers text written to std::cout in m_pending and sends it to descriptor 1 at a flush or on
 * destruction. Send polls before each small write, so a slow reader is waited for in poll, where a
 * stop is noticed too, and not inside write. Once m_lost is set it stays set, and later text is
 * dropped.
 */
#include "StoppableOutput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// A pipe that polls writable takes this much without blocking.
constexpr std::size_t WritePiece = PIPE_BUF;

}  // namespace

StoppableOutput::StoppableOutput(int stopped) : m_stopped(stopped)
{
    // Text already buffered must go out first: later output goes straight to the descriptor and
    // would overtake it.
    std::cout.flush();
    std::fflush(stdout);
    m_previous = std::cout.rdbuf(this);
}

StoppableOutput::~StoppableOutput()
{
    sync();
    std::cout.rdbuf(m_previous);
}

StoppableOutput::int_type StoppableOutput::overflow(int_type character)
{
    if (!traits_type::eq_int_type(character, traits_type::eof()))
        m_pending.push_back(traits_type::to_char_type(character));
    return traits_type::not_eof(character);
}

std::streamsize StoppableOutput::xsputn(const char* text, std::streamsize count)
{
    m_pending.append(text, static_cast<std::size_t>(count));
    return count;
}

int StoppableOutput::sync()
{
    Send(m_pending);
    m_pending.clear();
    // Success even when text was lost, so std::cout stays in a good state and the loss shows only
    // in Lost and Failure.
    return 0;
}

void StoppableOutput::Send(std::string_view text)
{
    while (!text.empty() && !m_lost) {
        if (!WaitUntilWritable()) {
            m_lost = true;
            return;
        }
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), std::min(text.size(), WritePiece));
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written <= 0) {
            m_lost = true;
            if (written < 0 && errno != EPIPE)
                m_failure = std::strerror(errno);
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Whether standard output takes more now; false once a stop was asked for
// and it stayed stalled for StopGrace.
bool StoppableOutput::WaitUntilWritable()
{
    for (;;) {
        pollfd fds[] = {{STDOUT_FILENO, POLLOUT, 0}, {m_stopped, POLLIN, 0}};
        int waitMs = -1;
        if (m_stopSeen) {
            // Rounded up, so 0.4 ms left waits 1 ms instead of spinning on 0. Past the deadline
            // poll still looks once, so a reader that keeps up goes on receiving.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(m_giveUpAt - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        // Once seen, the stop descriptor is left out: still readable, it would end every poll at
        // once.
        const int ready = ::poll(fds, m_stopSeen ? 1 : 2, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (fds[0].revents != 0)
            return true;  // writable, or an error the write will tell
        if (ready == 0 && m_stopSeen)
            return false;
        if (!m_stopSeen && (fds[1].revents & POLLIN) != 0) {
            m_stopSeen = true;
            // Set once, so all later sends share this one deadline.
            m_giveUpAt = std::chrono::steady_clock::now() + StopGrace;
        }
    }
}
