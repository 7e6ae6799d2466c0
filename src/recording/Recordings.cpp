#include "Recordings.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The path up to its last '/': frames alike in it are in one folder.
std::string_view FolderAsWritten(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return std::string_view(path).substr(0, slash == std::string::npos ? 0 : slash + 1);
}

// The folder of `path` spelled one way: normal, without a trailing '/', "."
// for none.
std::string SameSpelling(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "." : folder;
}

}  // namespace

std::vector<std::size_t> RecordingOfEach(const std::vector<FrameSource>& sources)
{
    std::vector<std::string> folders;
    std::vector<std::size_t> recording;
    recording.reserve(sources.size());
    for (std::size_t index = 0; index < sources.size(); ++index) {
        // A frame written in the folder of the one before is in its
        // recording: a long recording costs no spelling out per frame.
        if (index > 0 && FolderAsWritten(sources[index].path) == FolderAsWritten(sources[index - 1].path)) {
            recording.push_back(recording.back());
            continue;
        }
        const std::string folder = SameSpelling(sources[index].path);
        const auto found = std::find(folders.begin(), folders.end(), folder);
        recording.push_back(static_cast<std::size_t>(found - folders.begin()));
        if (found == folders.end())
            folders.push_back(folder);
    }
    return recording;
}

std::string RecordingFolder(const FrameSource& source)
{
    const std::string folder = std::filesystem::path(source.path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::size_t CountRecordings(const std::vector<FrameSource>& sources)
{
    return RecordingCount(RecordingOfEach(sources));
}

std::size_t RecordingCount(const std::vector<std::size_t>& recordingOf)
{
    return recordingOf.empty() ? 0 : *std::max_element(recordingOf.begin(), recordingOf.end()) + 1;
}
