#include "TuningWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "CogPlots.h"
#include "PictureZoom.h"
#include "PlotUV.h"
#include "QtPictureSurface.h"
#include "RecordingModel.h"
#include "RecordingScan.h"

namespace {

// A rules change restarts the recording's scan once the person pauses, not at
// every step of a drag.
constexpr int RescanDelayMs = 150;
constexpr int ZoomAreaWidth = 600;
constexpr int ZoomAreaHeight = 450;
constexpr int InspectorLines = 12;
constexpr int ResultColumnWidth = 330;
constexpr int RecordingColumnWidth = 380;
constexpr int FrameColumnWidth = 60;
constexpr int VerdictColumnWidth = 90;
constexpr int CircleColumnWidth = 80;

// A field the window writes: a text longer than the field shows its start,
// and all of it as the tooltip.
QLineEdit* ReadOnlyField()
{
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [field](int, int now) {
        if (now != 0 && !field->hasFocus())
            field->setCursorPosition(0);
    });
    return field;
}

}  // namespace

TuningWindow::TuningWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TuningWindow"));
    setAccessibleName(objectName());
    m_recording = new RecordingModel(this);
    m_recordingFilter = new QSortFilterProxyModel(this);
    m_recordingFilter->setSourceModel(m_recording);
    m_recordingFilter->setFilterKeyColumn(RecordingModel::VerdictColumn);
    m_rulesScan = new RecordingScan(this);
    m_deviceScan = new RecordingScan(this);
    m_fitTask = new BackgroundTask(this);
    m_listTask = new BackgroundTask(this);
    m_rescanDelay = new QTimer(this);
    m_rescanDelay->setSingleShot(true);
    m_rescanDelay->setInterval(RescanDelayMs);
    m_rules = DeviceColourRules();
    m_savedRules = m_rules;
    CreateControls();
    ConnectControls();
    SetRules(m_rules);
}

// The background work holds pointers to the scans' receivers; it is stopped
// before any of them goes.
TuningWindow::~TuningWindow()
{
    m_fitTask->Stop();
    m_listTask->Stop();
    m_rulesScan->Stop();
    m_deviceScan->Stop();
}

template <typename Control>
Control* TuningWindow::Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(QString::fromLatin1(name));
    return control;
}

void TuningWindow::CreateControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CreateViewColumn());
    layout->addWidget(CreatePlotColumn());
    layout->addWidget(CreateResultColumn());
    layout->addWidget(CreateRecordingColumn(), 1);
}

QWidget* TuningWindow::CreateViewColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    m_pictureZoom = Named(new PictureZoom, "PictureZoom");
    auto* area = new QScrollArea;
    area->setWidget(m_pictureZoom);
    area->setMinimumSize(ZoomAreaWidth, ZoomAreaHeight);
    area->setAlignment(Qt::AlignCenter);
    layout->addWidget(area, 1);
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
    layout->addLayout(checks);
    m_textInspector = Named(new QPlainTextEdit, "TextInspector");
    m_textInspector->setReadOnly(true);
    m_textInspector->setFixedHeight(m_textInspector->fontMetrics().lineSpacing() * InspectorLines);
    layout->addWidget(m_textInspector);
    return column;
}

QWidget* TuningWindow::CreatePlotColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    m_plotUV = Named(new PlotUV, "PlotUV");
    layout->addWidget(m_plotUV);
    m_checkInsideApart = Named(new QCheckBox(tr("Show pixels inside the stored circle apart")), "CheckInsideApart");
    layout->addWidget(m_checkInsideApart);
    auto* box = new QHBoxLayout;
    m_labelBox = Named(new QLabel, "LabelBox");
    m_textLumaLow = Named(new QSpinBox, "TextLumaLow");
    m_textLumaHigh = Named(new QSpinBox, "TextLumaHigh");
    box->addWidget(m_labelBox);
    box->addWidget(Named(new QLabel(tr("Luma")), "LabelLuma"));
    box->addWidget(m_textLumaLow);
    box->addWidget(m_textLumaHigh);
    layout->addLayout(box);
    auto* commands = new QHBoxLayout;
    m_commandAddBox = Named(new QPushButton(tr("Add box")), "CommandAddBox");
    m_commandRemoveBox = Named(new QPushButton(tr("Remove box")), "CommandRemoveBox");
    m_commandResetRules = Named(new QPushButton(tr("Device rules")), "CommandResetRules");
    for (QPushButton* command : {m_commandAddBox, m_commandRemoveBox, m_commandResetRules})
        commands->addWidget(command);
    layout->addLayout(commands);
    auto* files = new QHBoxLayout;
    m_commandOpenRules = Named(new QPushButton(tr("Open rules…")), "CommandOpenRules");
    m_commandSaveRules = Named(new QPushButton(tr("Save rules…")), "CommandSaveRules");
    m_commandExportHeader = Named(new QPushButton(tr("Export C header…")), "CommandExportHeader");
    for (QPushButton* command : {m_commandOpenRules, m_commandSaveRules, m_commandExportHeader})
        files->addWidget(command);
    layout->addLayout(files);
    m_labelModified = Named(new QLabel, "LabelModified");
    layout->addWidget(m_labelModified);
    layout->addStretch();
    return column;
}

// These rules' result beside the device rules' and the stored circle, with
// the detector's evidence drawn as the main window draws it.
QWidget* TuningWindow::CreateResultColumn()
{
    auto* column = new QWidget;
    column->setFixedWidth(ResultColumnWidth);
    auto* layout = new QVBoxLayout(column);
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
    layout->addLayout(pictures);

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
        for (int i = 0; i < 3; ++i)
            grid->addWidget(fields[row][i], row + 1, i + 1);
    layout->addLayout(grid);
    layout->addWidget(Named(new QLabel(tr("Why not found, these rules")), "LabelReason"));
    m_textReason = Named(ReadOnlyField(), "TextReason");
    layout->addWidget(m_textReason);
    layout->addWidget(Named(new QLabel(tr("Why not found, device rules")), "LabelDeviceReason"));
    m_textDeviceReason = Named(ReadOnlyField(), "TextDeviceReason");
    layout->addWidget(m_textDeviceReason);
    layout->addStretch();
    return column;
}

QWidget* TuningWindow::CreateRecordingColumn()
{
    auto* column = new QWidget;
    column->setMinimumWidth(RecordingColumnWidth);
    auto* layout = new QVBoxLayout(column);
    m_listRecording = Named(new QTableView, "ListRecording");
    m_listRecording->setModel(m_recordingFilter);
    m_listRecording->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listRecording->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listRecording->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listRecording->verticalHeader()->hide();
    m_listRecording->horizontalHeader()->setStretchLastSection(true);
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
    m_commandFit = Named(new QPushButton(tr("Fit rules to the recording")), "CommandFit");
    layout->addWidget(m_commandFit);
    m_progressFit = Named(new QProgressBar, "ProgressFit");
    layout->addWidget(m_progressFit);
    m_textFit = Named(ReadOnlyField(), "TextFit");
    layout->addWidget(m_textFit);
    return column;
}

void TuningWindow::ConnectControls()
{
    connect(m_pictureZoom, &PictureZoom::PixelHovered, this, &TuningWindow::PictureZoom_PixelHovered);
    connect(m_pictureZoom, &PictureZoom::PixelClicked, this, &TuningWindow::PictureZoom_PixelClicked);
    connect(m_pictureZoom, &PictureZoom::RectanglePicked, this, &TuningWindow::PictureZoom_RectanglePicked);
    connect(m_pictureZoom, &PictureZoom::ZoomChanged, this,
            [this](int zoom) { m_labelZoom->setText(tr("%1×").arg(zoom)); });
    m_labelZoom->setText(tr("%1×").arg(m_pictureZoom->Zoom()));
    for (QCheckBox* check : {m_checkMatched, m_checkStored, m_checkDetected, m_checkRuns})
        connect(check, &QCheckBox::toggled, this, &TuningWindow::ShowOverlays);
    connect(m_checkInsideApart, &QCheckBox::toggled, m_plotUV, &PlotUV::SetShowInsideApart);
    connect(m_plotUV, &PlotUV::BoxChanged, this, &TuningWindow::PlotUV_BoxChanged);
    connect(m_plotUV, &PlotUV::BoxSelected, this, &TuningWindow::SelectBox);
    connect(m_textLumaLow, &QSpinBox::valueChanged, this, &TuningWindow::TextLuma_ValueChanged);
    connect(m_textLumaHigh, &QSpinBox::valueChanged, this, &TuningWindow::TextLuma_ValueChanged);
    connect(m_commandAddBox, &QPushButton::clicked, this, &TuningWindow::CommandAddBox_Click);
    connect(m_commandRemoveBox, &QPushButton::clicked, this, &TuningWindow::CommandRemoveBox_Click);
    connect(m_commandResetRules, &QPushButton::clicked, this, &TuningWindow::CommandResetRules_Click);
    connect(m_commandOpenRules, &QPushButton::clicked, this, &TuningWindow::CommandOpenRules_Click);
    connect(m_commandSaveRules, &QPushButton::clicked, this, &TuningWindow::CommandSaveRules_Click);
    connect(m_commandExportHeader, &QPushButton::clicked, this, &TuningWindow::CommandExportHeader_Click);
    connect(m_commandFit, &QPushButton::clicked, this, &TuningWindow::CommandFit_Click);
    connect(m_checkDisagreements, &QCheckBox::toggled, this, &TuningWindow::CheckDisagreements_Toggled);
    connect(m_listRecording->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { ListRecording_CurrentChanged(current); });
    connect(m_rulesScan, &RecordingScan::RowsScanned, this, &TuningWindow::RulesScan_Rows);
    connect(m_rulesScan, &RecordingScan::Finished, this, &TuningWindow::RulesScan_Finished);
    connect(m_deviceScan, &RecordingScan::Finished, this,
            [this](const ScanSummary& summary) { m_textDeviceAgreement->setText(AgreementText(summary)); });
    connect(m_rescanDelay, &QTimer::timeout, this, &TuningWindow::StartRulesScan);
}
