#include "FrameList.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "FrameName.h"

namespace {

// The digits of a frame name without leading zeros: compared by length and
// then as text, they order by value however many digits there are.
std::string_view Value(const std::string& name)
{
    std::string_view digits = FrameNameDigits(name);
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

}  // namespace

bool ByFrameNumber(const std::string& a, const std::string& b)
{
    const std::string_view valueA = Value(a);
    const std::string_view valueB = Value(b);
    if (valueA.size() != valueB.size())
        return valueA.size() < valueB.size();
    if (valueA != valueB)
        return valueA < valueB;
    return a < b;
}

std::vector<std::string> FrameNamesIn(const std::filesystem::path& folder, std::error_code& error, std::stop_token stop,
                                      const ListingProgress& progress)
{
    std::vector<std::string> names;
    std::size_t entries = 0;
    for (std::filesystem::directory_iterator entry(folder, error), end;
         !error && entry != end && !stop.stop_requested(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (IsFrameName(name))
            names.push_back(std::move(name));
        if (progress)
            progress(++entries);
    }
    std::sort(names.begin(), names.end(), ByFrameNumber);
    return names;
}

namespace {

void AddFolder(const std::filesystem::path& folder, std::vector<FrameSource>& sources, const std::stop_token& stop,
               const ListingProgress& progress)
{
    std::error_code error;
    const std::vector<std::string> names = FrameNamesIn(folder, error, stop, progress);
    if (error) {
        sources.push_back({folder.string(), -1, "cannot list folder " + folder.string() + ": " + error.message()});
        return;
    }
    if (names.empty()) {
        sources.push_back({folder.string(), -1, folder.string() + ": no kalun<N>.bin frames in this folder"});
        return;
    }
    for (const std::string& name : names)
        sources.push_back({(folder / name).string(), FrameNumber(name), {}});
}

// The file `path` names, by device and inode, as std::filesystem::equivalent
// compares files; none when it does not exist or cannot be looked at.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

}  // namespace

std::vector<FrameSource> ListFrameSources(const std::vector<std::string>& arguments, std::stop_token stop,
                                          const ListingProgress& progress)
{
    std::vector<FrameSource> sources;
    std::size_t entriesBefore = 0;  // of the folders listed before
    std::size_t entriesNow = 0;
    const ListingProgress counting = [&](std::size_t entries) {
        entriesNow = entries;
        progress(entriesBefore + entries);
    };
    for (const std::string& argument : arguments) {
        if (stop.stop_requested())
            break;
        std::error_code error;
        if (std::filesystem::is_directory(argument, error)) {
            AddFolder(argument, sources, stop, progress ? counting : ListingProgress{});
            entriesBefore += std::exchange(entriesNow, 0);
        } else {
            sources.push_back({argument, FrameNumber(std::filesystem::path(argument).filename().string()), {}});
        }
    }
    return sources;
}

// The output is looked at once, not once per frame: an output that does not
// exist yet (the usual case) costs no look at the frames at all.
std::optional<std::string> FrameNamedBy(const std::string& path, const std::vector<FrameSource>& sources)
{
    const auto output = FileIdentity(path);
    if (!output)
        return std::nullopt;
    for (const FrameSource& source : sources)
        if (source.error.empty() && FileIdentity(source.path) == output)
            return source.path;
    return std::nullopt;
}
