#include "TuningWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <numeric>

#include "FitPanel.h"
#include "FrameShown.h"
#include "InspectorPanel.h"
#include "LightMapPanel.h"
#include "LightMapView.h"
#include "LiveFollow.h"
#include "RecordingModel.h"
#include "RecordingPanel.h"
#include "RelitView.h"
#include "ReportPanel.h"
#include "ResultPanel.h"
#include "RulesEditing.h"
#include "RulesEditorPanel.h"
#include "WindowPlace.h"

namespace {

// A first opening takes the screen's free area up to this size, shared out
// between the view, the plot with the results, and the recording in these parts.
constexpr QSize LargestFirstSize(1800, 1000);
constexpr int FirstColumnShares[] = {5, 4, 4};

QSplitter* Splitter(Qt::Orientation orientation, const char* name)
{
    auto* splitter = new QSplitter(orientation);
    splitter->setObjectName(QString::fromLatin1(name));
    splitter->setChildrenCollapsible(false);
    return splitter;
}

QSettings Settings()
{
    return QSettings(QStringLiteral("kalun"), QStringLiteral("kalun-cog"));
}

}  // namespace

TuningWindow::TuningWindow(QWidget* parent) : TuningWindow(nullptr, parent) {}

TuningWindow::TuningWindow(LiveFollow& follow, QWidget* parent) : TuningWindow(&follow, parent) {}

TuningWindow::TuningWindow(LiveFollow* follow, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TuningWindow"));
    setAccessibleName(objectName());
    m_frame = new FrameShown(this);
    m_editing = new RulesEditing(this);
    m_recording = new RecordingModel(this);
    CreatePanels(follow ? *follow : *new LiveFollow(this));
    ConnectPanels();
    RestoreSettings();
    ShowModified();
}

TuningWindow::~TuningWindow() = default;

void TuningWindow::ShowFrame(const FrameData& frame, const QString& typed)
{
    m_frame->Set(frame, typed);
}

const ColourRules& TuningWindow::Rules() const
{
    return m_editing->Rules();
}

bool TuningWindow::EditsMayGo()
{
    return m_editor->EditsMayGo();
}

// Three columns: the large view and inspector; the rules editor over the
// result; the recording with the fit and the report.
void TuningWindow::CreatePanels(LiveFollow& follow)
{
    auto* layout = new QVBoxLayout(this);
    CreateUndoActions();
    auto* tools = new QToolBar;
    tools->setObjectName(QStringLiteral("ToolBarRules"));
    tools->addAction(m_commandUndo);
    tools->addAction(m_commandRedo);
    layout->addWidget(tools);
    m_inspector = new InspectorPanel(*m_frame, *m_editing);
    m_editor = new RulesEditorPanel(*m_editing, *m_frame);
    m_result = new ResultPanel(*m_frame, *m_editing);
    QWidget* recordingColumn = CreateRecordingColumn(follow);
    m_lightMap = new LightMapPanel(*m_editing, *m_recording);
    m_inspector->AddBesideInspector(m_lightMap);
    m_splitterPlot = Splitter(Qt::Vertical, "SplitterPlot");
    m_splitterPlot->addWidget(m_editor);
    m_splitterPlot->addWidget(m_result);
    m_splitterPlot->setStretchFactor(0, 1);
    m_splitterColumns = Splitter(Qt::Horizontal, "SplitterColumns");
    for (QWidget* column : {static_cast<QWidget*>(m_inspector), static_cast<QWidget*>(m_splitterPlot), recordingColumn})
        m_splitterColumns->addWidget(column);
    for (int column = 0; column < 3; ++column)
        m_splitterColumns->setStretchFactor(column, 1);
    layout->addWidget(m_splitterColumns, 1);
}

// The fit learns from the frames listed; the report is of them, with the
// rules as they are when the person asks for it. Both sit under the list.
QWidget* TuningWindow::CreateRecordingColumn(LiveFollow& follow)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_recordingPanel = new RecordingPanel(*m_recording, *m_editing, *m_frame, follow);
    layout->addWidget(m_recordingPanel, 1);
    m_fitPanel = new FitPanel([this] { return m_recording->Frames(); });
    layout->addWidget(m_fitPanel);
    layout->addWidget(new ReportPanel([this] {
        return ReportPanel::Subject{m_recording->Frames(), m_recordingPanel->Folder(), m_editing->Rules(),
                                    m_editing->Name()};
    }));
    return column;
}

// Undo and Redo in the tool bar, on Ctrl+Z and Ctrl+Shift+Z.
void TuningWindow::CreateUndoActions()
{
    m_commandUndo = m_editing->UndoStack()->createUndoAction(this, tr("Undo"));
    m_commandUndo->setObjectName(QStringLiteral("CommandUndo"));
    m_commandUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_commandRedo = m_editing->UndoStack()->createRedoAction(this, tr("Redo"));
    m_commandRedo->setObjectName(QStringLiteral("CommandRedo"));
    m_commandRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : {m_commandUndo, m_commandRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void TuningWindow::ConnectPanels()
{
    connect(m_editing, &RulesEditing::Changed, this, &TuningWindow::ShowModified);
    connect(m_result, &ResultPanel::ResultChanged, this, [this] { m_inspector->ShowResult(m_result->Result()); });
    connect(m_inspector, &InspectorPanel::BoxPicked, this,
            [this](const ColourBox& box) { m_editor->AddBox(box, tr("Pick a box")); });
    connect(m_fitPanel, &FitPanel::ProposalChanged, m_editor, &RulesEditorPanel::SetProposal);
    connect(m_fitPanel, &FitPanel::ProposalApplied, m_editor, &RulesEditorPanel::ApplyFitted);
    connect(m_recordingPanel, &RecordingPanel::FrameChosen, this, &TuningWindow::FrameChosen);
    ConnectLightMap();
    m_inspector->ShowResult(m_result->Result());
}

// A click on the map re-lights the large view; the map marks the light
// shown and the range of the latest fit.
void TuningWindow::ConnectLightMap()
{
    LightMapView* map = m_lightMap->View();
    RelitView* relit = m_inspector->Relit();
    connect(map, &LightMapView::LightChosen, relit, &RelitView::SetLight);
    connect(relit, &RelitView::PictureChanged, map, [map, relit] { map->SetShownLight(relit->Light()); });
    connect(m_fitPanel, &FitPanel::FittedRangeChanged, map, &LightMapView::SetFittedRange);
}

void TuningWindow::ShowModified()
{
    setWindowTitle(tr("Inspect and tune - %1[*]").arg(m_editing->SavedName()));
    setWindowModified(m_editing->Modified());
}

// The window's place, its splitters and the plot's zoom as the person left
// them; at a first opening, as much of the screen as it needs.
void TuningWindow::RestoreSettings()
{
    QSettings settings = Settings();
    settings.beginGroup(QStringLiteral("TuningWindow"));
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray()))
        resize(screen()->availableGeometry().size().boundedTo(LargestFirstSize));
    // Whatever screen the place was saved on, all of the window shows on this one.
    setGeometry(PlaceOnScreen(geometry(), screen()->availableGeometry()));
    m_columnsRestored = m_splitterColumns->restoreState(settings.value(QStringLiteral("columns")).toByteArray());
    m_inspector->RestoreState(settings.value(QStringLiteral("view")).toByteArray());
    m_splitterPlot->restoreState(settings.value(QStringLiteral("plot")).toByteArray());
    m_editor->RestoreSettings(settings);
}

void TuningWindow::SaveSettings() const
{
    QSettings settings = Settings();
    settings.beginGroup(QStringLiteral("TuningWindow"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("columns"), m_splitterColumns->saveState());
    settings.setValue(QStringLiteral("view"), m_inspector->SaveState());
    settings.setValue(QStringLiteral("plot"), m_splitterPlot->saveState());
    m_editor->SaveSettings(settings);
}

// At its first showing on a first run, the columns share the window's width.
// The plot draws whole screen pixels per value, so a middle column a little
// short of its full size would show it at half size: on a wide screen the
// middle column takes the plot's full size when the others keep at least 90 %
// of their share.
void TuningWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_columnsRestored)
        return;
    m_columnsRestored = true;
    const QList<int> laidOut = m_splitterColumns->sizes();
    const int total = std::accumulate(laidOut.begin(), laidOut.end(), 0);
    const int shares = FirstColumnShares[0] + FirstColumnShares[1] + FirstColumnShares[2];
    int middle = total * FirstColumnShares[1] / shares;
    const int fullPlot = m_editor->WidthForFullPlot(laidOut[1]);
    const int othersShare = total - middle;
    if (fullPlot > middle && (total - fullPlot) * 10 >= othersShare * 9)
        middle = fullPlot;
    const int others = total - middle;
    const int left = others * FirstColumnShares[0] / (FirstColumnShares[0] + FirstColumnShares[2]);
    m_splitterColumns->setSizes({left, middle, others - left});
}

// Closing with changed rules asks first; the edits stay when the person
// cancels, and go when the person discards them.
void TuningWindow::closeEvent(QCloseEvent* event)
{
    if (!EditsMayGo()) {
        event->ignore();
        return;
    }
    // Still changed: the person chose to discard the edits.
    if (m_editing->Modified())
        m_editing->Revert();
    SaveSettings();
    QWidget::closeEvent(event);
}
