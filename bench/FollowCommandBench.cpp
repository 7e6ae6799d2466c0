// kalun-frame scan --follow as a person runs it, a separate process whose
// rows come through a pipe: how long at most from a frame's last byte to its row on
// the command's standard output, at 30 frames a second, each frame written in
// four pieces as synth --live writes it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FrameName.h"
#include "LiveCamera.h"
#include "TestFrames.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// `kalun-frame scan <folder> --follow --count <frames>` with its standard
// output on a pipe; the pipe's reading end, or -1.
int StartFollowing(const std::string& folder, int frames, pid_t& pid)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> words{KALUN_FRAME_EXE, "scan", folder, "--follow", "--count", std::to_string(frames)};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    return pipeEnds[0];
}

// Reads the command's rows as they come and notes when each frame's row came,
// by the frame number in its file name; ends at the end of the output.
void ReadRows(int fd, std::vector<Clock::time_point>& came)
{
    std::FILE* rows = ::fdopen(fd, "r");
    char line[512];
    while (rows != nullptr && std::fgets(line, sizeof line, rows) != nullptr) {
        const auto now = Clock::now();
        const std::string file(line, std::find(line, line + std::strlen(line), ' '));
        const int number = FrameNumber(file.substr(file.find_last_of('/') + 1));
        if (number > 0 && static_cast<std::size_t>(number) < came.size())
            came[static_cast<std::size_t>(number)] = now;
    }
    if (rows != nullptr)
        std::fclose(rows);
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// Argument: frames written (at 30 a second).
void BM_ScanFollowCommandLatency(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    std::vector<double> latencyMs;
    for (auto _ : state) {
        const testframes::TempDir folder;
        pid_t pid = -1;
        const int output = StartFollowing(folder.Path().string(), frames, pid);
        if (output < 0) {
            state.SkipWithError("cannot start kalun-frame");
            return;
        }
        std::vector<Clock::time_point> came(static_cast<std::size_t>(frames) + 1);
        std::thread reader([&] { ReadRows(output, came); });
        std::this_thread::sleep_for(300ms);  // the command started and following
        const std::vector<Clock::time_point> written = benchframes::RunCamera(folder.Path(), frames, [](int) {});
        if (written.empty())
            ::kill(pid, SIGTERM);  // the rows never come, which fails the run below
        reader.join();
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (int number = 1; number <= frames; ++number) {
            const auto index = static_cast<std::size_t>(number);
            if (written.empty() || came[index] == Clock::time_point{}) {
                state.SkipWithError("a frame's row never came");
                return;
            }
            const auto late = std::chrono::duration<double, std::milli>(came[index] - written[index]).count();
            latencyMs.push_back(std::max(0.0, late));
        }
    }
    state.counters["median_ms"] = Percentile(latencyMs, 0.5);
    state.counters["p99_ms"] = Percentile(latencyMs, 0.99);
    state.counters["worst_ms"] = Percentile(latencyMs, 1.0);
}
BENCHMARK(BM_ScanFollowCommandLatency)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
