#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>

// Whole reads and writes on an open descriptor. A call that a signal
// interrupts before it moved a byte is made again, so a reader or writer
// never mistakes a signal for a failure or the end of the file.

// Reads into `buffer` until it is full or the file ends. Returns the bytes
// read, or -1 with errno set when a read fails.
ssize_t ReadUpTo(int fd, std::span<std::byte> buffer);

// Writes every byte of `bytes`. Returns 0, or the errno of the failure.
int WriteAll(int fd, std::span<const std::byte> bytes);
