#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

#include "HelperThreads.h"

// Shares the items 0..count-1 out in consecutive chunks over `workers`
// threads, the calling thread being worker 0, and calls
// work(first, end, worker) for each chunk [first, end). A worker's calls
// never overlap, so per-worker state needs no lock. After each of its own
// chunks worker 0 calls progress(items done so far) on the calling thread,
// and once more at the end when the helpers did the last items.
// A stop request leaves the chunks not yet started undone. Returns the items
// done. Fails as every pool does (HelperThreads): the first exception of
// `work` or `progress` on any thread leaves the chunks not yet started
// undone and is thrown here once every helper has ended; a helper that
// `start` cannot start is thrown as ThreadStartError.
std::size_t ForEachChunk(std::size_t count, unsigned workers, std::stop_token stop,
                         const std::function<void(std::size_t first, std::size_t end, unsigned worker)>& work,
                         const std::function<void(std::size_t done)>& progress = {},
                         const ThreadStarter& start = StartThread);
