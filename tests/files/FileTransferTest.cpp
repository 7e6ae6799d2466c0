#include "FileTransfer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

void Ignore(int) {}

// A read that a signal interrupts before any byte came is made again: the
// reader gets the bytes written after the signal, not a failure. (Should the
// signal come before the read starts, the read is simply not interrupted.)
TEST(FileTransfer, ReadRetriesWhenASignalInterruptsIt)
{
    struct sigaction action {};
    action.sa_handler = Ignore;  // no SA_RESTART: the read returns EINTR
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        constexpr std::string_view Text = "kalun";
        ASSERT_EQ(WriteAll(ends[1], std::as_bytes(std::span(Text))), 0);
        ::close(ends[1]);
    });
    std::array<std::byte, 16> buffer{};
    const ssize_t got = ReadUpTo(ends[0], buffer);
    writer.join();
    ::close(ends[0]);
    ::sigaction(SIGUSR1, &before, nullptr);
    ASSERT_EQ(got, 5);
    EXPECT_EQ(std::memcmp(buffer.data(), "kalun", 5), 0);
}

TEST(FileTransfer, FailuresComeBackAsTheSystemsReason)
{
    std::array<std::byte, 4> buffer{};
    EXPECT_EQ(ReadUpTo(-1, buffer), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(WriteAll(-1, buffer), EBADF);
}

}  // namespace
