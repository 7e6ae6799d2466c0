#include "TuningWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "CogPlots.h"
#include "FitPanel.h"
#include "PictureZoom.h"
#include "PlotTimeline.h"
#include "PlotUV.h"
#include "QtPictureSurface.h"
#include "RecordingList.h"
#include "RecordingModel.h"
#include "RecordingScan.h"
#include "ReportPanel.h"
#include "RulesEditing.h"
#include "TuningControls.h"

namespace {

// A rules change restarts the recording's scan once the person pauses, not at
// every step of a drag.
constexpr int RescanDelayMs = 150;
constexpr int InspectorLines = 12;
constexpr int FrameColumnWidth = 60;
constexpr int VerdictColumnWidth = 110;
constexpr int CircleColumnWidth = 80;
constexpr int CogFieldWidth = 48;
// A first opening takes the screen's free area up to this size, shared out
// between the view, the plot with the results, and the recording in these parts.
constexpr QSize LargestFirstSize(1800, 1000);
constexpr int FirstColumnShares[] = {5, 4, 4};

}  // namespace

TuningWindow::TuningWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TuningWindow"));
    setAccessibleName(objectName());
    m_editing = new RulesEditing(this);
    m_recording = new RecordingModel(this);
    m_recordingFilter = new QSortFilterProxyModel(this);
    m_recordingFilter->setSourceModel(m_recording);
    m_recordingFilter->setFilterKeyColumn(RecordingModel::VerdictColumn);
    m_rulesScan = new RecordingScan(this);
    m_deviceScan = new RecordingScan(this);
    m_listTask = new BackgroundTask(this);
    m_rescanDelay = new QTimer(this);
    m_rescanDelay->setSingleShot(true);
    m_rescanDelay->setInterval(RescanDelayMs);
    CreateControls();
    ConnectControls();
    RestoreSettings();
    Rules_Changed();
}

// The background work holds pointers to the scans' receivers; it is stopped
// before any of them goes.
TuningWindow::~TuningWindow()
{
    m_listTask->Stop();
    m_rulesScan->Stop();
    m_deviceScan->Stop();
}

const ColourRules& TuningWindow::Rules() const
{
    return m_editing->Rules();
}

void TuningWindow::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    CreateUndoActions();
    auto* tools = new QToolBar;
    tools->setObjectName(QStringLiteral("ToolBarRules"));
    tools->addAction(m_commandUndo);
    tools->addAction(m_commandRedo);
    layout->addWidget(tools);
    m_splitterColumns = new QSplitter(Qt::Horizontal);
    m_splitterColumns->setObjectName(QStringLiteral("SplitterColumns"));
    m_splitterColumns->setChildrenCollapsible(false);
    m_splitterColumns->addWidget(CreateViewColumn());
    m_splitterPlot = new QSplitter(Qt::Vertical);
    m_splitterPlot->setObjectName(QStringLiteral("SplitterPlot"));
    m_splitterPlot->setChildrenCollapsible(false);
    m_splitterPlot->addWidget(CreatePlotColumn());
    m_splitterPlot->addWidget(CreateResultColumn());
    m_splitterPlot->setStretchFactor(0, 1);
    m_splitterColumns->addWidget(m_splitterPlot);
    m_splitterColumns->addWidget(CreateRecordingColumn());
    m_splitterColumns->setStretchFactor(0, 1);
    m_splitterColumns->setStretchFactor(1, 1);
    m_splitterColumns->setStretchFactor(2, 1);
    layout->addWidget(m_splitterColumns, 1);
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

// The large view over the inspector, a splitter between them; the view's
// zoom follows the room it is given.
QWidget* TuningWindow::CreateViewColumn()
{
    m_splitterView = new QSplitter(Qt::Vertical);
    m_splitterView->setObjectName(QStringLiteral("SplitterView"));
    m_splitterView->setChildrenCollapsible(false);
    m_pictureZoom = Named(new PictureZoom, "PictureZoom");
    m_splitterView->addWidget(new ZoomArea(m_pictureZoom));
    auto* below = new QWidget;
    auto* layout = new QVBoxLayout(below);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* checks = new QHBoxLayout;
    m_checkMatched = Named(new QCheckBox(tr("Matched")), "CheckMatched");
    m_checkStored = Named(new QCheckBox(tr("Stored circle")), "CheckStored");
    m_checkDetected = Named(new QCheckBox(tr("Detected circle")), "CheckDetected");
    m_checkRuns = Named(new QCheckBox(tr("Busy runs")), "CheckRuns");
    for (QCheckBox* check : {m_checkMatched, m_checkStored, m_checkDetected, m_checkRuns})
        checks->addWidget(check);
    m_checkMatched->setChecked(true);
    m_checkStored->setChecked(true);
    m_checkDetected->setChecked(true);
    m_labelZoom = Named(new QLabel, "LabelZoom");
    checks->addWidget(m_labelZoom);
    checks->addStretch();
    layout->addLayout(checks);
    m_textInspector = Named(new QPlainTextEdit, "TextInspector");
    m_textInspector->setReadOnly(true);
    m_textInspector->setMinimumHeight(m_textInspector->fontMetrics().lineSpacing() * InspectorLines / 2);
    layout->addWidget(m_textInspector, 1);
    m_splitterView->addWidget(below);
    m_splitterView->setStretchFactor(0, 1);
    return m_splitterView;
}

QWidget* TuningWindow::CreatePlotColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plotUV = Named(new PlotUV, "PlotUV");
    layout->addWidget(m_plotUV, 1);
    auto* view = new QHBoxLayout;
    m_checkInsideApart = Named(new QCheckBox(tr("Pixels inside the stored circle apart")), "CheckInsideApart");
    m_checkPlotFitsData = Named(new QCheckBox(tr("Fit to data")), "CheckPlotFitsData");
    view->addWidget(m_checkInsideApart);
    view->addWidget(m_checkPlotFitsData);
    view->addStretch();
    layout->addLayout(view);
    auto* box = new QHBoxLayout;
    m_labelBox = Named(new QLabel, "LabelBox");
    m_textLumaLow = Named(new QSpinBox, "TextLumaLow");
    m_textLumaHigh = Named(new QSpinBox, "TextLumaHigh");
    box->addWidget(m_labelBox);
    box->addWidget(Named(new QLabel(tr("Luma")), "LabelLuma"));
    box->addWidget(m_textLumaLow);
    box->addWidget(m_textLumaHigh);
    box->addStretch();
    layout->addLayout(box);
    auto* commands = new QHBoxLayout;
    m_commandAddBox = Named(new QPushButton(tr("Add box")), "CommandAddBox");
    m_commandRemoveBox = Named(new QPushButton(tr("Remove box")), "CommandRemoveBox");
    m_commandResetRules = Named(new QPushButton(tr("Device rules")), "CommandResetRules");
    for (QPushButton* command : {m_commandAddBox, m_commandRemoveBox, m_commandResetRules})
        commands->addWidget(command);
    layout->addLayout(commands);
    auto* files = new QHBoxLayout;
    m_commandOpenRules = Named(new QPushButton(tr("Open…")), "CommandOpenRules");
    m_commandSaveRules = Named(new QPushButton(tr("Save…")), "CommandSaveRules");
    m_commandExportHeader = Named(new QPushButton(tr("Export C header…")), "CommandExportHeader");
    for (QPushButton* command : {m_commandOpenRules, m_commandSaveRules, m_commandExportHeader})
        files->addWidget(command);
    layout->addLayout(files);
    m_labelModified = Named(new QLabel, "LabelModified");
    layout->addWidget(m_labelModified);
    return column;
}

// These rules' result beside the device rules' and the stored circle, with
// the detector's evidence drawn as the main window draws it.
QWidget* TuningWindow::CreateResultColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* pictures = new QGridLayout;
    const int border = 2 * QtPictureSurface::BorderWidth;
    m_pictureCog = Named(new QtPictureSurface(FrameWidth, FrameHeight), "PictureCog");
    m_pictureSumX = Named(new QtPictureSurface(ColumnPlotWidth, ColumnPlotHeight), "PictureSumX");
    m_pictureSumY = Named(new QtPictureSurface(RowPlotWidth, RowPlotHeight), "PictureSumY");
    m_pictureCog->setFixedSize(FrameWidth + border, FrameHeight + border);
    m_pictureSumX->setFixedSize(ColumnPlotWidth + border, ColumnPlotHeight + border);
    m_pictureSumY->setFixedSize(RowPlotWidth + border, RowPlotHeight + border);
    pictures->addWidget(m_pictureCog, 0, 0);
    pictures->addWidget(m_pictureSumY, 0, 1);
    pictures->addWidget(m_pictureSumX, 1, 0);
    top->addLayout(pictures);
    top->addLayout(CreateResultGrid(), 1);
    layout->addLayout(top);
    auto* reasons = new QGridLayout;
    reasons->addWidget(Named(new QLabel(tr("Why not found, these rules")), "LabelReason"), 0, 0);
    reasons->addWidget(Named(new QLabel(tr("Why not found, device rules")), "LabelDeviceReason"), 1, 0);
    m_textReason = Named(ReadOnlyField(), "TextReason");
    m_textDeviceReason = Named(ReadOnlyField(), "TextDeviceReason");
    reasons->addWidget(m_textReason, 0, 1);
    reasons->addWidget(m_textDeviceReason, 1, 1);
    reasons->setColumnStretch(1, 1);
    layout->addLayout(reasons);
    layout->addStretch();
    return column;
}

QGridLayout* TuningWindow::CreateResultGrid()
{
    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(tr("X")), "LabelX"), 0, 1);
    grid->addWidget(Named(new QLabel(tr("Y")), "LabelY"), 0, 2);
    grid->addWidget(Named(new QLabel(tr("R")), "LabelR"), 0, 3);
    grid->addWidget(Named(new QLabel(tr("These rules")), "LabelRulesCog"), 1, 0);
    grid->addWidget(Named(new QLabel(tr("Device rules")), "LabelDeviceCog"), 2, 0);
    grid->addWidget(Named(new QLabel(tr("Stored circle")), "LabelCircle"), 3, 0);
    m_textCogX = Named(ReadOnlyField(), "TextCogX");
    m_textCogY = Named(ReadOnlyField(), "TextCogY");
    m_textCogR = Named(ReadOnlyField(), "TextCogR");
    m_textDeviceCogX = Named(ReadOnlyField(), "TextDeviceCogX");
    m_textDeviceCogY = Named(ReadOnlyField(), "TextDeviceCogY");
    m_textDeviceCogR = Named(ReadOnlyField(), "TextDeviceCogR");
    m_textCircleX = Named(ReadOnlyField(), "TextCircleX");
    m_textCircleY = Named(ReadOnlyField(), "TextCircleY");
    m_textR = Named(ReadOnlyField(), "TextR");
    QLineEdit* const fields[3][3] = {{m_textCogX, m_textCogY, m_textCogR},
                                     {m_textDeviceCogX, m_textDeviceCogY, m_textDeviceCogR},
                                     {m_textCircleX, m_textCircleY, m_textR}};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i) {
            fields[row][i]->setMinimumWidth(CogFieldWidth);
            grid->addWidget(fields[row][i], row + 1, i + 1);
        }
    grid->setRowStretch(4, 1);
    return grid;
}

QWidget* TuningWindow::CreateRecordingColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plotTimeline = Named(new PlotTimeline(*m_recording), "PlotTimeline");
    layout->addWidget(m_plotTimeline);
    m_listRecording = Named(new RecordingList, "ListRecording");
    m_listRecording->setModel(m_recordingFilter);
    m_listRecording->setColumnWidth(RecordingModel::FrameColumn, FrameColumnWidth);
    m_listRecording->setColumnWidth(RecordingModel::VerdictColumn, VerdictColumnWidth);
    m_listRecording->setColumnWidth(RecordingModel::StoredColumn, CircleColumnWidth);
    layout->addWidget(m_listRecording, 1);
    m_checkDisagreements = Named(new QCheckBox(tr("Disagreements only")), "CheckDisagreements");
    layout->addWidget(m_checkDisagreements);
    m_progressRecording = Named(new QProgressBar, "ProgressRecording");
    layout->addWidget(m_progressRecording);
    auto* agreement = new QGridLayout;
    agreement->addWidget(Named(new QLabel(tr("Agreement, these rules")), "LabelAgreement"), 0, 0);
    agreement->addWidget(Named(new QLabel(tr("Agreement, device rules")), "LabelDeviceAgreement"), 1, 0);
    m_textAgreement = Named(ReadOnlyField(), "TextAgreement");
    m_textDeviceAgreement = Named(ReadOnlyField(), "TextDeviceAgreement");
    agreement->addWidget(m_textAgreement, 0, 1);
    agreement->addWidget(m_textDeviceAgreement, 1, 1);
    layout->addLayout(agreement);
    m_fitPanel = new FitPanel([this] { return m_recording->Frames(); });
    layout->addWidget(m_fitPanel);
    m_reportPanel = CreateReportPanel();
    layout->addWidget(m_reportPanel);
    return column;
}

// The report is of the recording listed, with the rules as they are when the
// person asks for it.
ReportPanel* TuningWindow::CreateReportPanel()
{
    return new ReportPanel([this] {
        const QString folder = m_listedFolder.isEmpty() ? QDir::currentPath() : m_listedFolder;
        return ReportPanel::Subject{m_recording->Frames(), folder, Rules(), m_editing->Name()};
    });
}

void TuningWindow::ConnectControls()
{
    connect(m_editing, &RulesEditing::Changed, this, &TuningWindow::Rules_Changed);
    connect(m_pictureZoom, &PictureZoom::PixelHovered, this, &TuningWindow::PictureZoom_PixelHovered);
    connect(m_pictureZoom, &PictureZoom::PixelClicked, this, &TuningWindow::PictureZoom_PixelClicked);
    connect(m_pictureZoom, &PictureZoom::RectanglePicked, this, &TuningWindow::PictureZoom_RectanglePicked);
    connect(m_pictureZoom, &PictureZoom::ZoomChanged, this,
            [this](int zoom) { m_labelZoom->setText(tr("%1×").arg(zoom)); });
    m_labelZoom->setText(tr("%1×").arg(m_pictureZoom->Zoom()));
    for (QCheckBox* check : {m_checkMatched, m_checkStored, m_checkDetected, m_checkRuns})
        connect(check, &QCheckBox::toggled, this, &TuningWindow::ShowOverlays);
    connect(m_checkInsideApart, &QCheckBox::toggled, m_plotUV, &PlotUV::SetShowInsideApart);
    connect(m_checkPlotFitsData, &QCheckBox::toggled, m_plotUV, &PlotUV::SetFitToData);
    connect(m_plotUV, &PlotUV::BoxChanged, this, &TuningWindow::PlotUV_BoxChanged);
    connect(m_plotUV, &PlotUV::DragEnded, this, [this] { ++m_drag; });
    connect(m_plotUV, &PlotUV::BoxSelected, this, &TuningWindow::SelectBox);
    connect(m_textLumaLow, &QSpinBox::valueChanged, this, &TuningWindow::TextLuma_ValueChanged);
    connect(m_textLumaHigh, &QSpinBox::valueChanged, this, &TuningWindow::TextLuma_ValueChanged);
    connect(m_commandAddBox, &QPushButton::clicked, this, &TuningWindow::CommandAddBox_Click);
    connect(m_commandRemoveBox, &QPushButton::clicked, this, &TuningWindow::CommandRemoveBox_Click);
    connect(m_commandResetRules, &QPushButton::clicked, this, &TuningWindow::CommandResetRules_Click);
    connect(m_commandOpenRules, &QPushButton::clicked, this, &TuningWindow::CommandOpenRules_Click);
    connect(m_commandSaveRules, &QPushButton::clicked, this, &TuningWindow::CommandSaveRules_Click);
    connect(m_commandExportHeader, &QPushButton::clicked, this, &TuningWindow::CommandExportHeader_Click);
    connect(m_checkDisagreements, &QCheckBox::toggled, this, &TuningWindow::CheckDisagreements_Toggled);
    connect(m_listRecording, &RecordingList::RowChosen, this, &TuningWindow::ListRecording_RowChosen);
    connect(m_plotTimeline, &PlotTimeline::RowChosen, this, &TuningWindow::PlotTimeline_RowChosen);
    connect(m_fitPanel, &FitPanel::ProposalChanged, m_plotUV, &PlotUV::SetProposal);
    connect(m_fitPanel, &FitPanel::ProposalApplied, this, [this](const ColourRules& rules) {
        m_selectedBox = 0;
        ChangeRules(rules, tr("Apply fitted rules"));
    });
    connect(m_rulesScan, &RecordingScan::RowsScanned, this, &TuningWindow::RulesScan_Rows);
    connect(m_rulesScan, &RecordingScan::Finished, this, &TuningWindow::RulesScan_Finished);
    connect(m_deviceScan, &RecordingScan::Finished, this,
            [this](const ScanSummary& summary) { m_textDeviceAgreement->setText(AgreementText(summary)); });
    connect(m_rescanDelay, &QTimer::timeout, this, &TuningWindow::StartRulesScan);
}

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("kalun"), QStringLiteral("kalun-cog"));
}

}  // namespace

// The window's place, its splitters and the plot's zoom as the person left
// them; at a first opening, as much of the screen as it needs.
void TuningWindow::RestoreSettings()
{
    QSettings settings = Settings();
    settings.beginGroup(QStringLiteral("TuningWindow"));
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray())) {
        const QRect free = screen()->availableGeometry();
        resize(free.size().boundedTo(LargestFirstSize));
    }
    m_columnsRestored = m_splitterColumns->restoreState(settings.value(QStringLiteral("columns")).toByteArray());
    m_splitterView->restoreState(settings.value(QStringLiteral("view")).toByteArray());
    m_splitterPlot->restoreState(settings.value(QStringLiteral("plot")).toByteArray());
    m_checkPlotFitsData->setChecked(settings.value(QStringLiteral("plotFitsData"), false).toBool());
    m_lastRulesFile = settings.value(QStringLiteral("rulesFile")).toString();
}

void TuningWindow::SaveSettings() const
{
    QSettings settings = Settings();
    settings.beginGroup(QStringLiteral("TuningWindow"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("columns"), m_splitterColumns->saveState());
    settings.setValue(QStringLiteral("view"), m_splitterView->saveState());
    settings.setValue(QStringLiteral("plot"), m_splitterPlot->saveState());
    settings.setValue(QStringLiteral("plotFitsData"), m_checkPlotFitsData->isChecked());
    settings.setValue(QStringLiteral("rulesFile"), m_lastRulesFile);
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
    // The column holds more than the plot's width: its other controls' margins.
    const int fullPlot = m_plotUV->sizeHint().width() + std::max(0, laidOut[1] - m_plotUV->width());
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
