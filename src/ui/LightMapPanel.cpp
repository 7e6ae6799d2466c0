#include "LightMapPanel.h"

#include <array>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ColourRules.h"
#include "HelperThreads.h"
#include "JobRunner.h"
#include "LightMapView.h"
#include "NumberText.h"
#include "RecordingModel.h"
#include "ReportLight.h"
#include "RulesEditing.h"
#include "ScanVerdict.h"
#include "TuningControls.h"

namespace {

// Edits come in bursts (a drag on the plot is many); the map waits this long
// after the last before it starts again.
constexpr int MapRequestDelayMs = 300;

QString MapPercent(double rate)
{
    return QString::fromStdString(PercentText(rate));
}

// The cell of the grid at the recording's own light, when it has one.
std::optional<double> OwnLightAgreement(const LightMap& map)
{
    for (std::size_t tint = 0; tint < map.grid.tints; ++tint)
        for (std::size_t gain = 0; gain < map.grid.gains; ++gain)
            if (GridLight(map.grid, gain, tint) == LightChange{})
                return map.Agreement(0, gain, tint);
    return std::nullopt;
}

}  // namespace

// The map over its status and Cancel, as narrow as the map.
LightMapPanel::LightMapPanel(const RulesEditing& editing, const RecordingModel& recording, QWidget* parent)
    : QWidget(parent), m_editing(editing), m_recording(recording)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = Named(new LightMapView, "PlotLightMap");
    m_view->setToolTip(
        tr("Agreement of the rules over gain (across, 0.25 to 4) and tint (upwards, -0.3 to 0.3), "
           "red none to green all; ring: the recording's own light; cross: the light shown; "
           "frame: the range fitted for. Click a cell to see the frame under that light."));
    layout->addWidget(m_view);
    auto* row = new QHBoxLayout;
    m_textLightMap = Named(new QLabel, "TextLightMap");
    m_textLightMap->setWordWrap(true);
    m_textLightMap->setMaximumWidth(m_view->sizeHint().width());
    m_textLightMap->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_commandCancelLightMap = Named(new QPushButton(tr("Cancel")), "CommandCancelLightMap");
    m_commandCancelLightMap->setEnabled(false);
    layout->addWidget(m_textLightMap);
    row->addWidget(m_commandCancelLightMap);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    m_job = new JobRunner(this);
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(MapRequestDelayMs);
    connect(m_debounce, &QTimer::timeout, this, &LightMapPanel::Start);
    connect(m_job, &JobRunner::Progressed, this, &LightMapPanel::ShowProgress);
    connect(m_job, &JobRunner::Failed, this, &LightMapPanel::Task_Failed);
    connect(m_commandCancelLightMap, &QPushButton::clicked, this, &LightMapPanel::CommandCancelLightMap_Click);
    connect(&m_editing, &RulesEditing::Changed, this, &LightMapPanel::Request);
    // A map of the frames listed before is of no use any more, and its work
    // must not hand on their sample as the new list's.
    connect(&m_recording, &QAbstractItemModel::modelReset, this, [this] {
        m_job->Stop();
        m_sample.reset();
        Request();
    });
    // A followed recording starts empty and gains its frames row by row: the
    // first rows ask for a map once, and the sample is read again each time
    // the recording has doubled since, so the map speaks of the recording as
    // it is now at the cost of a few maps a session.
    connect(&m_recording, &QAbstractItemModel::rowsInserted, this, [this] {
        if (std::exchange(m_waitingForFrames, false)) {
            Request();
        } else if (m_sample && m_recording.Frames().size() >= 2 * m_sampledFrames) {
            m_sample.reset();
            Request();
        }
    });
    Request();
}

LightMapPanel::~LightMapPanel() = default;

// Cancel can stop a request still waiting for the edits to settle.
void LightMapPanel::Request()
{
    m_debounce->start();
    m_commandCancelLightMap->setEnabled(true);
}

// The work reads the sample when none is kept, then maps it; it reaches this
// panel only through what it posts.
void LightMapPanel::Start()
{
    const ColourRules rules = m_editing.Rules();
    if (const std::string problem = RulesProblem(rules); !problem.empty()) {
        m_job->Stop();
        m_view->SetMap(std::nullopt);
        ShowStatus(tr("No map: %1").arg(QString::fromStdString(problem)), false);
        return;
    }
    m_waitingForFrames = m_recording.Frames().empty();
    if (m_waitingForFrames) {
        m_job->Stop();
        m_view->SetMap(std::nullopt);
        ShowStatus(tr("No frames to map"), false);
        return;
    }
    ShowStatus(tr("Mapping…"), true);
    // The list is copied only when its sample is still to be read: a
    // followed recording's list is megabytes, and every edit maps again.
    std::vector<FrameSource> sources;
    if (!m_sample) {
        sources = m_recording.Frames();
        m_sampledFrames = sources.size();
    }
    m_job->Start([this, rules, sources = std::move(sources), sample = m_sample](
                     std::stop_token stop, const JobRunner::Progress& progress,
                     const JobRunner::Post& post) mutable -> JobRunner::Finish {
        if (!sample) {
            LightSample read = ReadLightSample(sources, stop);
            if (stop.stop_requested())
                return {};
            sample = std::make_shared<const std::vector<FrameData>>(std::move(read.frames));
            post([this, sample] { m_sample = sample; });
        }
        if (stop.stop_requested())
            return {};
        const std::array<ColourRules, 1> sets{rules};
        LightMap map = MapLight(
            *sample, sets, LightGrid{}, DefaultTolerance, WorkerCount(0, sample->size()),
            [this, &post](const LightMap& coarse) { post([this, coarse] { ShowMap(coarse, false); }); }, progress,
            stop);
        return [this, map = std::move(map)] { ShowMap(map, true); };
    });
}

// The map stays as far as it came; what the work still posts is dropped.
void LightMapPanel::CommandCancelLightMap_Click()
{
    m_debounce->stop();
    m_job->Stop();
    ShowStatus(tr("Map cancelled"), false);
}

void LightMapPanel::ShowMap(const LightMap& map, bool whole)
{
    m_view->SetMap(map);
    if (map.frames == 0) {
        ShowStatus(tr("No frame could be read"), false);
        return;
    }
    const std::optional<double> own = OwnLightAgreement(map);
    const QString figure = own ? tr("%1 at its own light, ").arg(MapPercent(*own)) : QString();
    if (whole)
        ShowStatus(tr("%1%2 frames").arg(figure).arg(map.frames), false);
    else
        ShowStatus(tr("%1coarse, refining…").arg(figure), true);
}

void LightMapPanel::ShowProgress(std::size_t done, std::size_t total)
{
    if (total == 0 || !m_commandCancelLightMap->isEnabled())
        return;
    const QString shown = m_textLightMap->text().section(QStringLiteral(" ("), 0, 0);
    ShowStatus(tr("%1 (%2)").arg(shown, MapPercent(static_cast<double>(done) / static_cast<double>(total))), true);
}

void LightMapPanel::Task_Failed(const QString& reason)
{
    ShowStatus(tr("Map failed: %1").arg(reason), false);
}

void LightMapPanel::ShowStatus(const QString& status, bool running)
{
    m_textLightMap->setText(status);
    m_textLightMap->setToolTip(status);
    m_commandCancelLightMap->setEnabled(running);
}
