#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Exit codes of kalun-frame.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;       // a file could not be read, written or processed
inline constexpr int ExitBadArguments = 2;  // the command line asked for something impossible

// A failure a command cannot go on from. main prints its message as the one
// line "kalun-frame: <message>" on stderr and exits with its code.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message, int exitCode = ExitFailure)
        : std::runtime_error(message), m_exitCode(exitCode)
    {
    }

    int ExitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};

// Thrown by a command that has already printed its failures itself (one line
// each) and finished the rest of its work; main only sets the exit code.
class FailuresReported : public std::runtime_error {
public:
    FailuresReported() : std::runtime_error("failures reported") {}
};

// Prints "kalun-frame: <message>" as one line on stderr; control characters
// in the message (from a file name, say) are shown escaped.
void ReportError(std::string_view message);
