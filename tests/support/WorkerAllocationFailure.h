#pragma once

// Replaces the global operator new of the test executable that links
// WorkerAllocationFailure.cpp, so a test can make a worker run out of memory
// as a real one would: while an instance lives, the next allocation made by
// a worker thread of the program, other than the one that made the
// instance, throws std::bad_alloc, once. The arming thread (the window's, or
// a test's), the toolkit's own named threads and whatever Qt's code asks for
// (a thread of Qt's allocates before it takes its name) are never hit.
// ThreadSanitizer's runtime defines operator new itself, so an executable
// that links this file cannot be built with -fsanitize=thread; under
// AddressSanitizer this file's forms take the place of its own.
class WorkerAllocationFailure {
public:
    WorkerAllocationFailure();
    ~WorkerAllocationFailure();
    WorkerAllocationFailure(const WorkerAllocationFailure&) = delete;
    WorkerAllocationFailure& operator=(const WorkerAllocationFailure&) = delete;

    // Whether a worker's allocation has failed since the instance was made.
    bool Struck() const;
};
