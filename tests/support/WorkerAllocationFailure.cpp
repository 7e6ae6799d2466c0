#include "WorkerAllocationFailure.h"

#include <dlfcn.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> armed = false;
std::atomic<bool> struck = false;
thread_local bool spared = false;
// Linux names a thread after the program unless it is renamed, as a toolkit
// names its own (Qt's file-dialog helper, say): only the program's own
// workers, which keep the arming thread's name, are hit.
using ThreadName = std::array<char, 16>;
ThreadName armingName{};

ThreadName NameOfThisThread()
{
    ThreadName name{};
    ::pthread_getname_np(::pthread_self(), name.data(), name.size());
    return name;
}

// A thread Qt starts carries the program's name too until it has made its
// event dispatcher, which it allocates first: what Qt allocates for itself
// (`caller`, the code that asked for memory, lies in a Qt library) is never
// struck, or a thread of the toolkit's starting beside the program's workers
// would end in std::terminate.
bool AskedByQt(const void* caller)
{
    Dl_info info{};
    return ::dladdr(caller, &info) != 0 && info.dli_fname != nullptr && std::strstr(info.dli_fname, "libQt6") != nullptr;
}

bool IsTheProgramsWorker(const void* caller)
{
    return !spared && std::strcmp(NameOfThisThread().data(), armingName.data()) == 0 && !AskedByQt(caller);
}

void* Allocate(std::size_t bytes, const void* caller)
{
    if (armed.load(std::memory_order_relaxed) && IsTheProgramsWorker(caller) && armed.exchange(false)) {
        struck = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null; operator new must not.
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

WorkerAllocationFailure::WorkerAllocationFailure()
{
    spared = true;
    armingName = NameOfThisThread();
    struck = false;
    armed = true;
}

WorkerAllocationFailure::~WorkerAllocationFailure()
{
    armed = false;
    spared = false;
}

bool WorkerAllocationFailure::Struck() const
{
    return struck;
}

// Every plain form goes through Allocate and free, so new and delete stay
// paired under the sanitizers too; the aligned forms are left as they are.
void* operator new(std::size_t bytes)
{
    return Allocate(bytes, __builtin_return_address(0));
}

void* operator new[](std::size_t bytes)
{
    return Allocate(bytes, __builtin_return_address(0));
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return operator new(bytes, std::nothrow);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
