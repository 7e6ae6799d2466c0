#pragma once

#include <functional>
#include <thread>

// Starts a thread running `work`; throws std::system_error when it cannot.
// Every thread of the program is started through one, so a test can make a
// start fail as a system out of threads would.
using ThreadStarter = std::function<std::jthread(std::function<void()> work)>;

// The plain std::jthread.
std::jthread StartThread(std::function<void()> work);
