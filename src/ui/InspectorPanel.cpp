#include "InspectorPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "BoxFromPixels.h"
#include "Circle.h"
#include "CogResult.h"
#include "FrameShown.h"
#include "PixelInspection.h"
#include "RulesEditing.h"
#include "TuningControls.h"

namespace {

constexpr int InspectorLines = 12;

}  // namespace

// The large view over the inspector, a splitter between them; the view's
// zoom follows the room it is given.
InspectorPanel::InspectorPanel(const FrameShown& frame, const RulesEditing& editing, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_editing(editing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("SplitterView"));
    m_splitter->setChildrenCollapsible(false);
    m_pictureZoom = Named(new PictureZoom, "PictureZoom");
    m_splitter->addWidget(new ZoomArea(m_pictureZoom));
    auto* below = new QWidget;
    auto* belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    belowLayout->addWidget(CreateChecks());
    m_textInspector = Named(new QPlainTextEdit, "TextInspector");
    m_textInspector->setReadOnly(true);
    m_textInspector->setMinimumHeight(m_textInspector->fontMetrics().lineSpacing() * InspectorLines / 2);
    belowLayout->addWidget(m_textInspector, 1);
    m_splitter->addWidget(below);
    m_splitter->setStretchFactor(0, 1);
    layout->addWidget(m_splitter);
    connect(&m_frame, &FrameShown::Changed, this, &InspectorPanel::Frame_Changed);
    connect(&m_editing, &RulesEditing::Changed, this, &InspectorPanel::ShowInspector);
    connect(m_pictureZoom, &PictureZoom::PixelHovered, this, &InspectorPanel::PictureZoom_PixelHovered);
    connect(m_pictureZoom, &PictureZoom::PixelClicked, this, &InspectorPanel::PictureZoom_PixelClicked);
    connect(m_pictureZoom, &PictureZoom::RectanglePicked, this, &InspectorPanel::PictureZoom_RectanglePicked);
    connect(m_pictureZoom, &PictureZoom::ZoomChanged, this,
            [this](int zoom) { m_labelZoom->setText(tr("%1×").arg(zoom)); });
    m_labelZoom->setText(tr("%1×").arg(m_pictureZoom->Zoom()));
    ShowInspector();
}

// Which of the detector's evidence the large view draws, and its zoom.
QWidget* InspectorPanel::CreateChecks()
{
    auto* checks = new QWidget;
    auto* layout = new QHBoxLayout(checks);
    layout->setContentsMargins(0, 0, 0, 0);
    m_checkMatched = Named(new QCheckBox(tr("Matched")), "CheckMatched");
    m_checkStored = Named(new QCheckBox(tr("Stored circle")), "CheckStored");
    m_checkDetected = Named(new QCheckBox(tr("Detected circle")), "CheckDetected");
    m_checkRuns = Named(new QCheckBox(tr("Busy runs")), "CheckRuns");
    for (QCheckBox* check : {m_checkMatched, m_checkStored, m_checkDetected, m_checkRuns}) {
        layout->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &InspectorPanel::ShowOverlays);
    }
    for (QCheckBox* check : {m_checkMatched, m_checkStored, m_checkDetected})
        check->setChecked(true);
    m_labelZoom = Named(new QLabel, "LabelZoom");
    layout->addWidget(m_labelZoom);
    layout->addStretch();
    return checks;
}

QByteArray InspectorPanel::SaveState() const
{
    return m_splitter->saveState();
}

void InspectorPanel::RestoreState(const QByteArray& state)
{
    m_splitter->restoreState(state);
}

void InspectorPanel::Frame_Changed()
{
    m_pictureZoom->SetPicture(m_frame.Picture());
    ShowInspector();
}

void InspectorPanel::ShowResult(const CogResult& result)
{
    const Circle stored = StoredCircle(m_frame.Frame());
    m_evidence.matched = result.Matched;
    m_evidence.stored = {stored.X, stored.Y, stored.R};
    m_evidence.detected = {result.CogX, result.CogY, result.CogR};
    m_evidence.columns = {result.Columns.Start, result.Columns.End};
    m_evidence.rows = {result.Rows.Start, result.Rows.End};
    // Without a busy run the runs hold no columns or rows worth drawing.
    m_runsFound = result.Classified && result.Rejection != CogRejection::NoBusyRun;
    ShowOverlays();
}

void InspectorPanel::ShowOverlays()
{
    ZoomOverlays overlays = m_evidence;
    overlays.showMatched = m_checkMatched->isChecked();
    overlays.showStored = m_checkStored->isChecked();
    overlays.showDetected = m_checkDetected->isChecked();
    overlays.showRuns = m_checkRuns->isChecked() && m_runsFound;
    m_pictureZoom->SetOverlays(std::move(overlays));
}

// The clicked pixel, kept until the next click, else the one under the pointer.
void InspectorPanel::ShowInspector()
{
    const std::optional<QPoint> pixel = m_keptPixel ? m_keptPixel : m_hoveredPixel;
    if (!pixel) {
        m_textInspector->setPlainText(tr("Point at a pixel, or click one to keep it."));
        return;
    }
    QStringList lines = DescribePixel(m_frame.Frame(), m_editing.Rules(), *pixel);
    if (m_keptPixel)
        lines.front() += tr(" (kept)");
    m_textInspector->setPlainText(lines.join(QLatin1Char('\n')));
}

void InspectorPanel::PictureZoom_PixelHovered(QPoint pixel)
{
    m_hoveredPixel = pixel;
    if (!m_keptPixel)
        ShowInspector();
}

void InspectorPanel::PictureZoom_PixelClicked(QPoint pixel)
{
    m_keptPixel = pixel;
    ShowInspector();
}

void InspectorPanel::PictureZoom_RectanglePicked(QRect pixels)
{
    const std::optional<ColourBox> box =
        BoxFromPixels(m_frame.Frame(), PixelRectangle{pixels.x(), pixels.y(), pixels.width(), pixels.height()});
    if (box)
        emit BoxPicked(*box);
}
