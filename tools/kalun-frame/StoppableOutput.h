#pragma once

#include <chrono>
#include <streambuf>
#include <string>
#include <string_view>

// Standard output that never holds up a stop. While it is in place, what
// goes to std::cout is written to descriptor 1 only as fast as the reader
// takes it, waiting for a slow reader until a stop is asked for (the
// descriptor `stopped` becomes readable), then at most StopGrace more. A
// reader that is gone (EPIPE) or still stalled then loses the rest: it is
// dropped, and Lost says so, so the command ends as after Ctrl+C with its
// files complete. Any other failed write (a full disk, an I/O error) loses
// the rest too, and Failure tells why, for the command to end in an error
// once its files are complete.
class StoppableOutput : private std::streambuf {
public:
    static constexpr std::chrono::milliseconds StopGrace{1000};

    explicit StoppableOutput(int stopped);
    // Writes what is left, as above, and gives std::cout its own buffer back.
    ~StoppableOutput() override;
    StoppableOutput(const StoppableOutput&) = delete;
    StoppableOutput& operator=(const StoppableOutput&) = delete;

    bool Lost() const { return m_lost; }
    // The system's reason when a write failed other than for want of a
    // reader; "" otherwise.
    const std::string& Failure() const { return m_failure; }

private:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    void Send(std::string_view text);
    bool WaitUntilWritable();

    int m_stopped;
    std::streambuf* m_previous;
    std::string m_pending;
    bool m_lost = false;
    std::string m_failure;
    bool m_stopSeen = false;
    std::chrono::steady_clock::time_point m_giveUpAt;
};
