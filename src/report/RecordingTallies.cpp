#include "RecordingTallies.h"

#include "AgainstRow.h"
#include "Recordings.h"
#include "ReportCollector.h"

RecordingTallies::RecordingTallies(const std::vector<FrameSource>& sources)
    : m_recordingOf(RecordingOfEach(sources)), m_tallies(RecordingCount(m_recordingOf))
{
    // A recording is named by its first frame's folder; RecordingOfEach
    // numbers the recordings in that order, so each new one is the next.
    std::size_t named = 0;
    for (std::size_t index = 0; index < sources.size() && named < m_tallies.size(); ++index) {
        if (m_recordingOf[index] != named)
            continue;
        m_tallies[named++].folder = RecordingFolder(sources[index]);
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
