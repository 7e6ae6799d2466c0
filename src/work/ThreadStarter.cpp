/*
 * Wraps the std::jthread constructor, whose std::system_error passes through to the caller.
 */
#include "ThreadStarter.h"

#include <utility>

std::jthread StartThread(std::function<void()> work)
{
    return std::jthread(std::move(work));
}
