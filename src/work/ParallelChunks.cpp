#include "ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Items per chunk: enough to make the shared counter rare, few enough that
// the workers finish close together. A short list is shared out more finely,
// down to an item a chunk, so that a few long items (the fit's starting
// points) still go to different workers.
constexpr std::size_t ChunkItems = 16;
constexpr std::size_t ChunksPerWorker = 4;

std::size_t ChunkSize(std::size_t count, unsigned workers)
{
    return std::clamp<std::size_t>(count / (std::max<std::size_t>(workers, 1) * ChunksPerWorker), 1, ChunkItems);
}

}  // namespace

std::size_t ForEachChunk(std::size_t count, unsigned workers, std::stop_token stop,
                         const std::function<void(std::size_t first, std::size_t end, unsigned worker)>& work,
                         const std::function<void(std::size_t done)>& progress, const ThreadStarter& start)
{
    const std::size_t chunk = ChunkSize(count, workers);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::size_t reported = 0;  // by worker 0 alone
    const auto runWorker = [&](unsigned worker, const std::stop_token& stopped) {
        while (!stopped.stop_requested()) {
            const std::size_t first = next.fetch_add(chunk);
            if (first >= count)
                return;
            const std::size_t end = std::min(count, first + chunk);
            work(first, end, worker);
            const std::size_t doneNow = done.fetch_add(end - first) + (end - first);
            if (worker == 0 && progress)
                progress(reported = doneNow);
        }
    };
    // After what its helpers use, so they are joined before it goes.
    HelperThreads helpers("worker", std::move(stop), start);
    for (unsigned worker = 1; worker < workers; ++worker)
        helpers.Start([&runWorker, worker, stopped = helpers.Stopped()] { runWorker(worker, stopped); });
    helpers.Run([&runWorker, &helpers] { runWorker(0, helpers.Stopped()); });
    helpers.Join();
    // The helpers' last chunks may end after the caller's: progress ends at
    // what was done.
    if (progress && done.load() != reported)
        progress(done.load());
    return done.load();
}
