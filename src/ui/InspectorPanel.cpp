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
#include "RelitView.h"
#include "RulesEditing.h"
#include "TuningControls.h"

namespace {

constexpr int InspectorLines = 12;

// What the detector found on a frame whose trailer holds `stored`, as the
// large view draws it; none of it but the stored circle without a result.
ZoomOverlays Evidence(const Circle& stored, const CogResult* result)
{
    ZoomOverlays evidence;
    evidence.stored = {stored.X, stored.Y, stored.R};
    if (!result)
        return evidence;
    evidence.matched = result->Matched;
    evidence.detected = {result->CogX, result->CogY, result->CogR};
    evidence.columns = {result->Columns.Start, result->Columns.End};
    evidence.rows = {result->Rows.Start, result->Rows.End};
    return evidence;
}

// Without a busy run the runs hold no columns or rows worth drawing.
bool RunsFound(const CogResult* result)
{
    return result && result->Classified && result->Rejection != CogRejection::NoBusyRun;
}

}  // namespace

// The large view over the inspector, a splitter between them; the view's
// zoom follows the room it is given. The view's light is made first, so that
// a new frame or new rules are re-lit before this panel shows them.
InspectorPanel::InspectorPanel(const FrameShown& frame, const RulesEditing& editing, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_editing(editing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_relit = new RelitView(m_frame, m_editing);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("SplitterView"));
    m_splitter->setChildrenCollapsible(false);
    m_pictureZoom = Named(new PictureZoom, "PictureZoom");
    m_splitter->addWidget(new ZoomArea(m_pictureZoom));
    auto* below = new QWidget;
    auto* belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    belowLayout->addWidget(CreateChecks());
    belowLayout->addWidget(m_relit);
    m_textInspector = Named(new QPlainTextEdit, "TextInspector");
    m_textInspector->setReadOnly(true);
    m_textInspector->setMinimumHeight(m_textInspector->fontMetrics().lineSpacing() * InspectorLines / 2);
    m_inspectorRow = new QHBoxLayout;
    m_inspectorRow->addWidget(m_textInspector, 1);
    belowLayout->addLayout(m_inspectorRow, 1);
    m_splitter->addWidget(below);
    m_splitter->setStretchFactor(0, 1);
    layout->addWidget(m_splitter);
    connect(&m_editing, &RulesEditing::Changed, this, &InspectorPanel::ShowInspector);
    connect(m_relit, &RelitView::PictureChanged, this, &InspectorPanel::Picture_Changed);
    connect(m_relit, &RelitView::ResultChanged, this, &InspectorPanel::ShowOverlays);
    connect(m_pictureZoom, &PictureZoom::PixelHovered, this, &InspectorPanel::PictureZoom_PixelHovered);
    connect(m_pictureZoom, &PictureZoom::PixelClicked, this, &InspectorPanel::PictureZoom_PixelClicked);
    connect(m_pictureZoom, &PictureZoom::RectanglePicked, this, &InspectorPanel::PictureZoom_RectanglePicked);
    connect(m_pictureZoom, &PictureZoom::ZoomChanged, this,
            [this](int zoom) { m_labelZoom->setText(tr("%1×").arg(zoom)); });
    m_labelZoom->setText(tr("%1×").arg(m_pictureZoom->Zoom()));
    ShowInspector();
}

void InspectorPanel::AddBesideInspector(QWidget* widget)
{
    m_inspectorRow->addWidget(widget, 0, Qt::AlignTop);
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

// A new frame or a new light: the view and the inspector show the frame
// under that light, with what the rules find there.
void InspectorPanel::Picture_Changed()
{
    m_pictureZoom->SetPicture(m_relit->Relit() && m_frame.Loaded() ? m_relit->Picture() : m_frame.Picture());
    ShowOverlays();
    ShowInspector();
}

void InspectorPanel::ShowResult(const CogResult& result)
{
    m_evidence = Evidence(StoredCircle(m_frame.Frame()), &result);
    m_runsFound = RunsFound(&result);
    ShowOverlays();
}

// The evidence of the frame as recorded, or of the rules on the frame re-lit.
void InspectorPanel::ShowOverlays()
{
    const bool relit = m_relit->Relit();
    ZoomOverlays overlays = relit ? Evidence(StoredCircle(m_relit->Frame()), m_relit->Result()) : m_evidence;
    const bool runsFound = relit ? RunsFound(m_relit->Result()) : m_runsFound;
    overlays.showMatched = m_checkMatched->isChecked();
    overlays.showStored = m_checkStored->isChecked();
    overlays.showDetected = m_checkDetected->isChecked();
    overlays.showRuns = m_checkRuns->isChecked() && runsFound;
    m_pictureZoom->SetOverlays(std::move(overlays));
}

// The frame as the large view shows it: re-lit or as recorded.
const FrameData& InspectorPanel::FrameInView() const
{
    return m_relit->Relit() ? m_relit->Frame() : m_frame.Frame();
}

// The clicked pixel, kept until the next click, else the one under the pointer.
void InspectorPanel::ShowInspector()
{
    if (!m_frame.Loaded()) {
        m_textInspector->clear();
        return;
    }
    const std::optional<QPoint> pixel = m_keptPixel ? m_keptPixel : m_hoveredPixel;
    if (!pixel) {
        m_textInspector->setPlainText(tr("Point at a pixel, or click one to keep it."));
        return;
    }
    QStringList lines = DescribePixel(FrameInView(), m_editing.Rules(), *pixel);
    if (m_keptPixel)
        lines.front() += tr(" (kept)");
    if (m_relit->Relit())
        lines.front() += tr(" (re-lit)");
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
        BoxFromPixels(FrameInView(), PixelRectangle{pixels.x(), pixels.y(), pixels.width(), pixels.height()});
    if (box)
        Q_EMIT BoxPicked(*box);
}
