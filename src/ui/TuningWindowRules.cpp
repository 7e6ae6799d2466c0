// The rules being edited, and what the detector makes of the frame with them.

#include "TuningWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "BoxFromPixels.h"
#include "Circle.h"
#include "ConvertFrame.h"
#include "CountCog.h"
#include "DescribeRejection.h"
#include "DetectorRun.h"
#include "OutputFile.h"
#include "PictureZoom.h"
#include "PixelInspection.h"
#include "PlotUV.h"
#include "QtPictureSurface.h"
#include "RecordingModel.h"
#include "RecordingScan.h"
#include "RulesEditing.h"
#include "RulesExport.h"
#include "RulesFile.h"

namespace {

QImage TopDownPicture(const PixelData& pixels)
{
    QImage picture(FrameWidth, FrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < FrameHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const std::size_t first = static_cast<std::size_t>(FrameHeight - 1 - y) * FrameWidth;
        for (int x = 0; x < FrameWidth; ++x) {
            const PixelQuad& pixel = pixels[first + static_cast<std::size_t>(x)];
            line[x] = qRgb(pixel.Red, pixel.Green, pixel.Blue);
        }
    }
    return picture;
}

// Pixels within the circle's radius of its centre, row-major; none for R 0.
std::vector<std::uint8_t> InsideCircle(Circle circle)
{
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(FrameWidth) * FrameHeight, 0);
    if (circle.R == 0)
        return inside;
    const int squaredRadius = circle.R * circle.R;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const int dx = x - circle.X;
            const int dy = y - circle.Y;
            inside[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)] =
                dx * dx + dy * dy <= squaredRadius ? 1 : 0;
        }
    return inside;
}

void ShowCircle(QLineEdit* x, QLineEdit* y, QLineEdit* r, int cx, int cy, int cr)
{
    x->setText(QString::number(cx));
    y->setText(QString::number(cy));
    r->setText(QString::number(cr));
}

QString FromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::span<const std::uint8_t> TextBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void TuningWindow::ShowFrame(const FrameData& frame, const QString& typed)
{
    m_frame = frame;
    ConvertFrame(m_frame, m_pixels);
    m_picture = TopDownPicture(m_pixels);
    m_pictureZoom->SetPicture(m_picture);
    const Circle stored = StoredCircle(m_frame);
    m_plotUV->SetFrame(m_frame, m_picture, InsideCircle(stored));
    ShowCircle(m_textCircleX, m_textCircleY, m_textR, stored.X, stored.Y, stored.R);
    m_deviceResult = CountCog(m_frame, FrameWidth, FrameHeight, DeviceColourRules());
    ShowCircle(m_textDeviceCogX, m_textDeviceCogY, m_textDeviceCogR, m_deviceResult.CogX, m_deviceResult.CogY,
               m_deviceResult.CogR);
    m_textDeviceReason->setText(FromStd(DescribeRejection(m_deviceResult)));
    RerunDetector();
    ShowInspector();
    m_typed = typed;
    // A frame of the folder listed is found at once; a frame the list lacks
    // (recorded since, or in another folder) lists the folder again.
    if (QDir::currentPath() != m_listedFolder || m_recording->RowOfNumberText(typed) < 0)
        RefreshFrames();
    SelectListRow(typed);
}

// Every change of the rules is one step the person can undo.
void TuningWindow::ChangeRules(const ColourRules& rules, const QString& what, int drag)
{
    m_editing->Change(rules, what, drag);
}

// The rules being edited changed, by a step, its undo or its redo: the plot,
// the box editor, the detector's result, the saved state and the recording's
// scan follow.
void TuningWindow::Rules_Changed()
{
    const ColourRules& rules = Rules();
    m_selectedBox = std::clamp(m_selectedBox, 0, static_cast<int>(rules.Boxes.size()) - 1);
    m_plotUV->SetRules(rules);
    m_plotUV->SetSelectedBox(m_selectedBox);
    ShowBoxEditor();
    RerunDetector();
    ShowInspector();
    ShowModified();
    // The verdicts shown stay until the rescan starts; the agreement, which
    // no longer holds, goes at once. The scan stopped ends on its own thread.
    m_rulesScan->Stop();
    m_textAgreement->clear();
    m_rescanDelay->start();
}

void TuningWindow::SelectBox(int box)
{
    m_selectedBox = box;
    m_plotUV->SetSelectedBox(box);
    ShowBoxEditor();
}

void TuningWindow::ChangeSelectedBox(const ColourBox& box, const QString& what, int drag)
{
    ColourRules rules = Rules();
    rules.Boxes[static_cast<std::size_t>(m_selectedBox)] = box;
    ChangeRules(rules, what, drag);
}

// The spin boxes never let a low bound pass the high one.
void TuningWindow::ShowBoxEditor()
{
    const ColourRules& rules = Rules();
    const ColourBox& box = rules.Boxes[static_cast<std::size_t>(m_selectedBox)];
    const QSignalBlocker blockLow(m_textLumaLow);
    const QSignalBlocker blockHigh(m_textLumaHigh);
    m_textLumaLow->setRange(0, box.Luma.High);
    m_textLumaHigh->setRange(box.Luma.Low, 255);
    m_textLumaLow->setValue(box.Luma.Low);
    m_textLumaHigh->setValue(box.Luma.High);
    m_labelBox->setText(tr("Box %1 of %2").arg(m_selectedBox + 1).arg(rules.Boxes.size()));
    m_commandAddBox->setEnabled(rules.Boxes.size() < MaxColourBoxes);
    m_commandRemoveBox->setEnabled(rules.Boxes.size() > 1);
}

// The detector on the frame with the rules being edited: marks on PictureCog,
// counts on the two plots, the result and, when it is 0, 0, 0, the reason.
void TuningWindow::RerunDetector()
{
    const ColourRules& rules = Rules();
    const std::string problem = RulesProblem(rules);
    if (!problem.empty()) {
        m_textReason->setText(FromStd(problem));
        return;
    }
    m_detector.SetRules(rules);
    FindCogOnPicture(m_detector, m_frame, m_pixels, *m_pictureCog, *m_pictureSumX, *m_pictureSumY);
    const CogResult& result = m_detector.Result();
    m_pictureCog->Repaint();
    m_pictureSumX->Repaint();
    m_pictureSumY->Repaint();
    ShowCircle(m_textCogX, m_textCogY, m_textCogR, result.CogX, result.CogY, result.CogR);
    m_textReason->setText(FromStd(DescribeRejection(result)));
    ShowOverlays();
}

void TuningWindow::ShowOverlays()
{
    const Circle stored = StoredCircle(m_frame);
    const CogResult& result = m_detector.Result();
    ZoomOverlays overlays;
    overlays.matched = result.Matched;
    overlays.stored = {stored.X, stored.Y, stored.R};
    overlays.detected = {result.CogX, result.CogY, result.CogR};
    overlays.columns = {result.Columns.Start, result.Columns.End};
    overlays.rows = {result.Rows.Start, result.Rows.End};
    overlays.showMatched = m_checkMatched->isChecked();
    overlays.showStored = m_checkStored->isChecked();
    overlays.showDetected = m_checkDetected->isChecked();
    // Without a busy run the runs hold no columns or rows worth drawing.
    overlays.showRuns = m_checkRuns->isChecked() && result.Classified && result.Rejection != CogRejection::NoBusyRun;
    m_pictureZoom->SetOverlays(std::move(overlays));
}

// The clicked pixel, kept until the next click, else the one under the pointer.
void TuningWindow::ShowInspector()
{
    const std::optional<QPoint> pixel = m_keptPixel ? m_keptPixel : m_hoveredPixel;
    if (!pixel) {
        m_textInspector->setPlainText(tr("Point at a pixel, or click one to keep it."));
        return;
    }
    QStringList lines = DescribePixel(m_frame, Rules(), *pixel);
    if (m_keptPixel)
        lines.front() += tr(" (kept)");
    m_textInspector->setPlainText(lines.join(QLatin1Char('\n')));
}

void TuningWindow::ShowModified()
{
    const bool modified = m_editing->Modified();
    const QString name = m_editing->SavedName();
    setWindowTitle(tr("Inspect and tune - %1[*]").arg(name));
    setWindowModified(modified);
    m_labelModified->setText(modified ? tr("Changed since %1").arg(m_editing->File().isEmpty() ? name : tr("last saved"))
                                      : tr("Same as %1").arg(name));
}

void TuningWindow::PictureZoom_PixelHovered(QPoint pixel)
{
    m_hoveredPixel = pixel;
    if (!m_keptPixel)
        ShowInspector();
}

void TuningWindow::PictureZoom_PixelClicked(QPoint pixel)
{
    m_keptPixel = pixel;
    ShowInspector();
}

// A new box from the pixels of the rectangle, selected and shown at once.
void TuningWindow::PictureZoom_RectanglePicked(QRect pixels)
{
    const std::optional<ColourBox> box =
        BoxFromPixels(m_frame, PixelRectangle{pixels.x(), pixels.y(), pixels.width(), pixels.height()});
    if (!box)
        return;
    ColourRules rules = Rules();
    if (rules.Boxes.size() >= MaxColourBoxes) {
        ShowProblem(tr("No box was added."), tr("The rules hold %1 boxes, the most they can.").arg(MaxColourBoxes));
        return;
    }
    rules.Boxes.push_back(*box);
    m_selectedBox = static_cast<int>(rules.Boxes.size()) - 1;
    ChangeRules(rules, tr("Pick a box"));
}

void TuningWindow::PlotUV_BoxChanged(int box, const ColourBox& changed)
{
    m_selectedBox = box;
    ChangeSelectedBox(changed, tr("Drag box %1").arg(box + 1), m_drag);
}

void TuningWindow::TextLuma_ValueChanged()
{
    ColourBox box = Rules().Boxes[static_cast<std::size_t>(m_selectedBox)];
    box.Luma = {static_cast<std::uint8_t>(m_textLumaLow->value()), static_cast<std::uint8_t>(m_textLumaHigh->value())};
    ChangeSelectedBox(box, tr("Luma of box %1").arg(m_selectedBox + 1));
}

// A new box covering every value, to be narrowed on the plot.
void TuningWindow::CommandAddBox_Click()
{
    ColourRules rules = Rules();
    rules.Boxes.push_back(ColourBox{});
    m_selectedBox = static_cast<int>(rules.Boxes.size()) - 1;
    ChangeRules(rules, tr("Add box"));
}

void TuningWindow::CommandRemoveBox_Click()
{
    if (Rules().Boxes.size() <= 1)
        return;
    ColourRules rules = Rules();
    rules.Boxes.erase(rules.Boxes.begin() + m_selectedBox);
    ChangeRules(rules, tr("Remove box %1").arg(m_selectedBox + 1));
}

// Going back to the device's rules is a step like any other; the edits it
// replaces go only when the person agrees.
void TuningWindow::CommandResetRules_Click()
{
    if (!EditsMayGo())
        return;
    ChangeRules(DeviceColourRules(), tr("Device rules"));
}

// The file dialogs are Qt's own, opened without blocking, so the window and
// its background work carry on while one is open.
namespace {

QFileDialog* RulesDialog(QWidget* parent, const char* name, const QString& caption, bool save, const QString& filter,
                         const QString& directory)
{
    auto* dialog = new QFileDialog(parent, caption, directory, filter);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

}  // namespace

// The folder of the rules file last opened or saved, in this run or an
// earlier one, else the working folder.
QString TuningWindow::DialogFolder() const
{
    return m_lastRulesFile.isEmpty() ? QDir::currentPath() : QFileInfo(m_lastRulesFile).absolutePath();
}

void TuningWindow::CommandOpenRules_Click()
{
    if (!EditsMayGo())
        return;
    QFileDialog* dialog = RulesDialog(this, "DialogOpenRules", tr("Open rules"), false,
                                      tr("Rules files (*.json);;All files (*)"), DialogFolder());
    connect(dialog, &QFileDialog::fileSelected, this, &TuningWindow::OpenRulesFile);
    dialog->open();
}

void TuningWindow::CommandSaveRules_Click()
{
    QFileDialog* dialog = RulesDialog(this, "DialogSaveRules", tr("Save rules"), true,
                                      tr("Rules files (*.json);;All files (*)"), DialogFolder());
    dialog->setDefaultSuffix(QStringLiteral("json"));
    connect(dialog, &QFileDialog::fileSelected, this, &TuningWindow::SaveRulesFile);
    dialog->open();
}

void TuningWindow::CommandExportHeader_Click()
{
    QFileDialog* dialog = RulesDialog(this, "DialogExportHeader", tr("Export C header"), true,
                                      tr("C headers (*.h);;All files (*)"), DialogFolder());
    dialog->setDefaultSuffix(QStringLiteral("h"));
    connect(dialog, &QFileDialog::fileSelected, this, &TuningWindow::ExportHeader);
    dialog->open();
}

// A file that cannot be read or is not good rules is reported, and the rules
// being edited stay exactly as they were.
void TuningWindow::OpenRulesFile(const QString& path)
{
    const RulesFileResult read = ReadRulesFile(ToStd(path));
    if (!read.Rules) {
        ShowProblem(tr("The rules file could not be opened."), FromStd(read.Error));
        return;
    }
    m_lastRulesFile = path;
    m_selectedBox = 0;
    m_editing->Open(*read.Rules, path);
}

bool TuningWindow::SaveRulesFile(const QString& path)
{
    const FileWriteResult written = SaveFile(ToStd(path), TextBytes(RulesJson(Rules())));
    if (!written.ok) {
        ShowProblem(tr("The rules could not be saved."), FromStd(written.error));
        return false;
    }
    m_lastRulesFile = path;
    m_editing->Saved(path);
    return true;
}

// The header names what it holds: the file, the device's rules, or rules
// edited since either.
void TuningWindow::ExportHeader(const QString& path)
{
    const std::string rulesName = ToStd(m_editing->Name());
    const FileWriteResult written = SaveFile(ToStd(path), TextBytes(RulesCHeader(Rules(), rulesName)));
    if (!written.ok)
        ShowProblem(tr("The C header could not be written."), FromStd(written.error));
}

// Shown without blocking, as the main window shows a frame it cannot load.
void TuningWindow::ShowProblem(const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RulesProblem"));
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// Save, Discard or Cancel, the standard buttons, while the rules differ from
// those last saved. The box runs its own event loop, so the background work
// and the window's painting go on while it waits for the answer.
bool TuningWindow::EditsMayGo()
{
    if (!m_editing->Modified())
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(), tr("The rules were changed since %1.").arg(m_editing->SavedName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedRules"));
    box.setInformativeText(tr("Save them first?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveBeforeTheyGo();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

// Into the file last opened or saved, else one the person names; a save that
// fails or is cancelled keeps the edits.
bool TuningWindow::SaveBeforeTheyGo()
{
    if (!m_editing->File().isEmpty())
        return SaveRulesFile(m_editing->File());
    QFileDialog* dialog = RulesDialog(this, "DialogSaveRules", tr("Save rules"), true,
                                      tr("Rules files (*.json);;All files (*)"), DialogFolder());
    dialog->setDefaultSuffix(QStringLiteral("json"));
    QString chosen;
    connect(dialog, &QFileDialog::fileSelected, this, [&chosen](const QString& path) { chosen = path; });
    // The dialog deletes itself as exec returns.
    if (dialog->exec() != QDialog::Accepted || chosen.isEmpty())
        return false;
    return SaveRulesFile(chosen);
}
