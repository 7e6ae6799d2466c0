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

namespace {

struct FrameEntry {
    std::string name;
    bool plainFile = false;  // a regular file, not a link (as the folder tells without a look at the file)
};

std::vector<FrameEntry> FrameEntriesIn(const std::filesystem::path& folder, std::error_code& error,
                                       const std::stop_token& stop, const ListingProgress& progress)
{
    std::vector<FrameEntry> frames;
    std::size_t entries = 0;
    for (std::filesystem::directory_iterator entry(folder, error), end;
         !error && entry != end && !stop.stop_requested(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (IsFrameName(name)) {
            // Both are known from the folder's own entry on most file systems.
            std::error_code unknown;
            const bool plainFile = !entry->is_symlink(unknown) && entry->is_regular_file(unknown);
            frames.push_back({std::move(name), plainFile});
        }
        if (progress)
            progress(++entries);
    }
    std::sort(frames.begin(), frames.end(),
              [](const FrameEntry& a, const FrameEntry& b) { return ByFrameNumber(a.name, b.name); });
    return frames;
}

}  // namespace

std::vector<std::string> FrameNamesIn(const std::filesystem::path& folder, std::error_code& error, std::stop_token stop,
                                      const ListingProgress& progress)
{
    std::vector<std::string> names;
    for (FrameEntry& frame : FrameEntriesIn(folder, error, stop, progress))
        names.push_back(std::move(frame.name));
    return names;
}

namespace {

void AddFolder(const std::filesystem::path& folder, std::vector<FrameSource>& sources, const std::stop_token& stop,
               const ListingProgress& progress)
{
    std::error_code error;
    const std::vector<FrameEntry> frames = FrameEntriesIn(folder, error, stop, progress);
    if (error) {
        sources.push_back({folder.string(), -1, "cannot list folder " + folder.string() + ": " + error.message()});
        return;
    }
    if (frames.empty()) {
        sources.push_back({folder.string(), -1, folder.string() + ": no kalun<N>.bin frames in this folder"});
        return;
    }
    for (const FrameEntry& frame : frames)
        sources.push_back({(folder / frame.name).string(), FrameNumber(frame.name), {}, frame.plainFile});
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
// exist yet (the usual case) costs no look at the frames at all. An output
// that does is written by renaming over the file its path leads to, so a
// frame listed from its folder as a plain file can only be that file under
// that file's own name; only frames of that name, and frames that are links
// or were named one by one, are looked at.
std::optional<std::string> FrameNamedBy(const std::string& path, const std::vector<FrameSource>& sources)
{
    const auto output = FileIdentity(path);
    if (!output)
        return std::nullopt;
    std::error_code unresolved;
    const std::string outputName = std::filesystem::canonical(path, unresolved).filename().string();
    const auto mayBeOutput = [&](const FrameSource& source) {
        if (!source.error.empty())
            return false;
        if (!source.plainFile || unresolved)
            return true;
        const std::string_view frame = source.path;
        return frame.ends_with(outputName) &&
               (frame.size() == outputName.size() || frame[frame.size() - outputName.size() - 1] == '/');
    };
    for (const FrameSource& source : sources)
        if (mayBeOutput(source) && FileIdentity(source.path) == output)
            return source.path;
    return std::nullopt;
}
