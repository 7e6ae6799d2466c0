#include "RecordingTallies.h"

#include <filesystem>
#include <string_view>

#include "Recordings.h"
#include "ReportCollector.h"

namespace {

// The path up to its last '/', so that two paths alike in it are in one folder.
std::string_view FolderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return std::string_view(path).substr(0, slash == std::string::npos ? 0 : slash + 1);
}

// RecordingOfEach's answer, asked only for the first of each run of sources
// written with the same folder (a frame in the folder of the one before is
// in its recording), which keeps its cost per path off a long recording.
std::vector<std::size_t> RecordingOfEachRun(const std::vector<FrameSource>& sources)
{
    std::vector<FrameSource> firstOfRun;
    std::vector<std::size_t> recordingOf(sources.size());
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (index == 0 || FolderPart(sources[index].path) != FolderPart(sources[index - 1].path))
            firstOfRun.push_back(sources[index]);
        recordingOf[index] = firstOfRun.size() - 1;
    }
    const std::vector<std::size_t> recordingOfRun = RecordingOfEach(firstOfRun);
    for (std::size_t& recording : recordingOf)
        recording = recordingOfRun[recording];
    return recordingOf;
}

}  // namespace

RecordingTallies::RecordingTallies(const std::vector<FrameSource>& sources)
    : m_recordingOf(RecordingOfEachRun(sources)), m_tallies(RecordingCount(m_recordingOf))
{
    // A recording is named by its first frame's folder; RecordingOfEach
    // numbers the recordings in that order, so each new one is the next.
    std::size_t named = 0;
    for (std::size_t index = 0; index < sources.size() && named < m_tallies.size(); ++index) {
        if (m_recordingOf[index] != named)
            continue;
        const std::string folder = std::filesystem::path(sources[index].path).parent_path().string();
        m_tallies[named++].folder = folder.empty() ? "." : folder;
    }
}

void RecordingTallies::Row(std::size_t index, const ScanRow& row)
{
    Tally& tally = m_tallies[m_recordingOf[index]];
    tally.rules.Add(row);
    tally.against.Add(AgainstRow(row));
}

std::vector<RecordingFigures> RecordingTallies::Figures() const
{
    std::vector<RecordingFigures> figures;
    for (const Tally& tally : m_tallies)
        figures.push_back({tally.folder, tally.rules.Summary(), tally.against.Summary()});
    return figures;
}
