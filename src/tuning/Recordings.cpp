/*
 * Groups frames into recordings by the normalised parent folder of their paths, numbering the
 * folders from 0 in order of first appearance, so the count is the highest number plus one.
 */
#include "Recordings.h"

#include <algorithm>
#include <filesystem>
#include <string>

std::vector<std::size_t> RecordingOfEach(const std::vector<FrameSource>& sources)
{
    std::vector<std::string> folders;
    std::vector<std::size_t> recording;
    recording.reserve(sources.size());
    for (const FrameSource& source : sources) {
        const std::string folder = std::filesystem::path(source.path).parent_path().lexically_normal().string();
        const auto found = std::find(folders.begin(), folders.end(), folder);
        // A folder not met before gets the list's size as its number: folders A, B, A give 0, 1,
        // 0.
        recording.push_back(static_cast<std::size_t>(found - folders.begin()));
        if (found == folders.end())
            folders.push_back(folder);
    }
    return recording;
}

std::size_t CountRecordings(const std::vector<FrameSource>& sources)
{
    return RecordingCount(RecordingOfEach(sources));
}

std::size_t RecordingCount(const std::vector<std::size_t>& recordingOf)
{
    return recordingOf.empty() ? 0 : *std::max_element(recordingOf.begin(), recordingOf.end()) + 1;
}
