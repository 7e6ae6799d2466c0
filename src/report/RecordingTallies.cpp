#include "RecordingTallies.h"

#include <filesystem>

#include "Recordings.h"
#include "ReportCollector.h"

RecordingTallies::RecordingTallies(const std::vector<FrameSource>& sources)
    : m_recordingOf(RecordingOfEach(sources)), m_tallies(RecordingCount(m_recordingOf))
{
    for (std::size_t index = sources.size(); index-- > 0;) {
        const std::string folder = std::filesystem::path(sources[index].path).parent_path().string();
        m_tallies[m_recordingOf[index]].folder = folder.empty() ? "." : folder;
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
