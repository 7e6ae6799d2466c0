#include "FormMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ApiBitmap.h"
#include "Circle.h"
#include "CogPlots.h"
#include "ConvertFrame.h"
#include "DetectorRun.h"
#include "FormMainLayout.h"
#include "FrameName.h"
#include "FrameNumberStep.h"
#include "JobRunner.h"
#include "LiveFollow.h"
#include "PixelReadout.h"
#include "QtPictureSurface.h"
#include "ShowMessage.h"
#include "ShownName.h"
#include "ShownText.h"
#include "TuningWindow.h"

namespace {

// The drawing area of the picture `name`: its place less the border.
constexpr QSize DrawingArea(std::string_view name)
{
    for (const ControlDefinition& control : FormMainControls)
        if (control.name == name)
            return control.PixelRect().size() -
                   QSize(2 * QtPictureSurface::BorderWidth, 2 * QtPictureSurface::BorderWidth);
    return QSize();
}
// The count plots are drawn as the tools draw them, at the detector's plot sizes.
static_assert(DrawingArea("PictureSumX") == QSize(ColumnPlotWidth, ColumnPlotHeight));
static_assert(DrawingArea("PictureSumY") == QSize(RowPlotWidth, RowPlotHeight));

QFont GothicFont(double pointSize)
{
    QStringList faces;
    for (std::string_view face : GothicFaces)
        faces << ShownText(face);
    QFont font;
    font.setFamilies(faces);
    font.setPointSizeF(pointSize);
    return font;
}

// Disables a command's button while the command runs and enables it again on
// every way out; a button that had the keyboard focus gets it back, since
// disabling it passed the focus on.
class CommandRunning {
public:
    explicit CommandRunning(QPushButton* button) : m_button(button), m_hadFocus(button->hasFocus())
    {
        m_button->setEnabled(false);
    }
    ~CommandRunning()
    {
        m_button->setEnabled(true);
        if (m_hadFocus)
            m_button->setFocus();
    }
    CommandRunning(const CommandRunning&) = delete;
    CommandRunning& operator=(const CommandRunning&) = delete;

private:
    QPushButton* m_button;
    bool m_hadFocus;
};

// Narrowing steps for a caption wider than its label: the stretch goes down a
// few percent at a time, then the size, until the caption fits. Each step is
// measured with the face fontconfig really picks for it, which may be a
// condensed face of its own rather than the face drawn narrower.
constexpr int StretchStep = 5;
constexpr double PointSizeStep = 0.25;
constexpr double SmallestPointSize = 6.0;

bool CaptionFits(const QLabel* label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

// The Gothic face can be wider than the face the layout was drawn with, and
// another face may stand in for it: a caption that would be clipped is
// narrowed step by step until it fits its label.
void NarrowToFit(QLabel* label)
{
    QFont font = label->font();
    for (int stretch = QFont::Unstretched - StretchStep; !CaptionFits(label) && stretch >= QFont::UltraCondensed;
         stretch -= StretchStep) {
        font.setStretch(stretch);
        label->setFont(font);
    }
    for (double size = font.pointSizeF() - PointSizeStep; !CaptionFits(label) && size >= SmallestPointSize;
         size -= PointSizeStep) {
        font.setPointSizeF(size);
        label->setFont(font);
    }
}

}  // namespace

FormMain::FormMain(QWidget* parent, FrameLoader load) : QWidget(parent), m_loadFrame(std::move(load))
{
    setWindowTitle(ShownText(FormMainCaption));
    setFixedSize(ClientSize);
    CreateControls();
    ConnectControls();
    CreateTuningAction();
    CreateFollowAction();
    CreateLoadCancelAction();
    Form_Load();
}

FormMain::~FormMain() = default;

void FormMain::CreateControls()
{
    for (const ControlDefinition& definition : FormMainControls) {
        QWidget* control = CreateControl(definition);
        control->setObjectName(ShownText(definition.name));
        control->setAccessibleName(ShownText(definition.name));
        control->setGeometry(definition.PixelRect());
        if (definition.gothicPointSize != DefaultFont)
            control->setFont(GothicFont(definition.gothicPointSize));
        if (auto* label = qobject_cast<QLabel*>(control))
            NarrowToFit(label);
        // Only the frame number is read; the other fields show results.
        if (auto* field = qobject_cast<QLineEdit*>(control); field && definition.name != "TextFileName")
            field->setReadOnly(true);
    }
    m_pictureKalun = Find<QtPictureSurface>("PictureKalun");
    m_pictureCog = Find<QtPictureSurface>("PictureCog");
    m_pictureSumX = Find<QtPictureSurface>("PictureSumX");
    m_pictureSumY = Find<QtPictureSurface>("PictureSumY");
    m_textFileName = Find<QLineEdit>("TextFileName");
    m_textCircleX = Find<QLineEdit>("TextCircleX");
    m_textCircleY = Find<QLineEdit>("TextCircleY");
    m_textCircleR = Find<QLineEdit>("TextR");
    m_textCogX = Find<QLineEdit>("TextCogX");
    m_textCogY = Find<QLineEdit>("TextCogY");
    m_textCogR = Find<QLineEdit>("TextCogR");
    m_textY = Find<QLineEdit>("TextY");
    m_textU = Find<QLineEdit>("TextU");
    m_textV = Find<QLineEdit>("TextV");
    m_commandLoad = Find<QPushButton>("CommandLoad");
    m_commandCog = Find<QPushButton>("CommandCog");
    m_commandExit = Find<QPushButton>("CommandExit");
}

QWidget* FormMain::CreateControl(const ControlDefinition& definition)
{
    const QString caption = ShownText(definition.caption);
    switch (definition.kind) {
        case ControlKind::Picture: {
            // The border takes its width from each side of the stated size.
            const QRect place = definition.PixelRect();
            const int border = 2 * QtPictureSurface::BorderWidth;
            return new QtPictureSurface(place.width() - border, place.height() - border, this);
        }
        case ControlKind::TextField:
            return new QLineEdit(caption, this);
        case ControlKind::Button:
            return new QPushButton(caption, this);
        case ControlKind::Label:
            return new QLabel(caption, this);
    }
    return nullptr;
}

template <typename Control>
Control* FormMain::Find(std::string_view name) const
{
    auto* control = findChild<Control*>(ShownText(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(control);
    return control;
}

void FormMain::ConnectControls()
{
    connect(m_commandLoad, &QPushButton::clicked, this, &FormMain::CommandLoad_Click);
    connect(m_commandCog, &QPushButton::clicked, this, &FormMain::CommandCog_Click);
    connect(m_commandExit, &QPushButton::clicked, this, &FormMain::CommandExit_Click);
    connect(m_textFileName, &QLineEdit::returnPressed, this, &FormMain::CommandLoad_Click);
    m_textFileName->installEventFilter(this);
    connect(m_pictureKalun, &QtPictureSurface::MouseMoved, this, &FormMain::PictureKalun_MouseMove);
    connect(m_pictureCog, &QtPictureSurface::MouseMoved, this, &FormMain::PictureCog_MouseMove);
}

// Runs when the window is created, before it shows. The converted empty frame
// is kept but not shown: the pictures stay white until the first Load.
// The keyboard starts in the frame number, whole, so that typing a number
// and Enter loads it: the window defines the result fields first, and they
// would otherwise have it.
void FormMain::Form_Load()
{
    ClearFrame(m_frameData);
    ConvertFrame(m_frameData, m_pixelData);
    m_commandCog->setEnabled(false);
    m_textFileName->setFocus();
    m_textFileName->selectAll();
}

// Reads the frame named in TextFileName in the background, then shows it in
// both image pictures with the circle stored with it; CommandLoad stays
// disabled until then. A frame that cannot be read is reported, and the
// frame, the pictures and every field stay as they were. A file of another
// length than a frame's loads as the frame format defines, and the name field
// says so as the scan does, e.g. "kalun12.bin: short file (13826 bytes): the
// missing bytes read as 0". A second Load while one reads replaces it.
void FormMain::CommandLoad_Click()
{
    if (m_commandLoad->isEnabled()) {
        m_loadHadFocus = m_commandLoad->hasFocus();
        m_commandLoad->setEnabled(false);
    }
    m_actionCancelLoad->setEnabled(true);
    const QString typed = m_textFileName->text();
    // The person chose this frame now: a newer one recorded while it is
    // read must not take its place.
    m_follow->PersonChose(typed);
    const std::string name = FrameFileName(typed.toStdString());
    m_loading->Start([this, load = m_loadFrame, name, typed](std::stop_token, const JobRunner::Progress&,
                                                             const JobRunner::Post&) -> JobRunner::Finish {
        auto loaded = std::make_shared<const LoadedFrame>(load(name));
        return [this, name, typed, loaded] { Load_Finished(name, typed, *loaded); };
    });
}

void FormMain::Load_Finished(const std::string& name, const QString& typed, const LoadedFrame& loaded)
{
    if (!loaded.Ok()) {
        ShowLoadFailure(QString::fromStdString(LoadFailureReason(loaded)));
        EndLoad();
        return;
    }
    ShowFrame(loaded.frame, typed);
    ShowLengthNote(name, loaded);
    EndLoad();
}

void FormMain::Load_Failed(const QString& reason)
{
    ShowLoadFailure(reason);
    EndLoad();
}

// Escape while a frame is read gives the read up: the window stays as it
// was, and the read ends on its own thread whenever its file answers.
void FormMain::Load_Cancel()
{
    m_loading->Stop();
    EndLoad();
}

// The Load button comes back, with the keyboard when it had it, since
// disabling it passed the keyboard on.
void FormMain::EndLoad()
{
    m_actionCancelLoad->setEnabled(false);
    m_commandLoad->setEnabled(true);
    if (m_loadHadFocus)
        m_commandLoad->setFocus();
    m_loadHadFocus = false;
}

void FormMain::CreateLoadCancelAction()
{
    m_loading = new JobRunner(this);
    connect(m_loading, &JobRunner::Failed, this, &FormMain::Load_Failed);
    m_actionCancelLoad = new QAction(tr("Cancel the load"), this);
    m_actionCancelLoad->setObjectName(QStringLiteral("ActionCancelLoad"));
    m_actionCancelLoad->setShortcut(Qt::Key_Escape);
    m_actionCancelLoad->setShortcutContext(Qt::WindowShortcut);
    m_actionCancelLoad->setEnabled(false);
    addAction(m_actionCancelLoad);
    connect(m_actionCancelLoad, &QAction::triggered, this, &FormMain::Load_Cancel);
}

// Shows `frame`, named as `typed`, in both image pictures and in "Inspect
// and tune", with the circle stored with it.
void FormMain::ShowFrame(const FrameData& frame, const QString& typed)
{
    m_frameData = frame;
    ConvertFrame(m_frameData, m_pixelData);
    SetPictureBits(*m_pictureKalun, m_pixelData);
    SetPictureBits(*m_pictureCog, m_pixelData);
    m_commandCog->setEnabled(true);
    const Circle stored = StoredCircle(m_frameData);
    m_textCircleX->setText(QString::number(stored.X));
    m_textCircleY->setText(QString::number(stored.Y));
    m_textCircleR->setText(QString::number(stored.R));
    m_loadedNumber = typed;
    if (m_tuningWindow)
        m_tuningWindow->ShowFrame(m_frameData, m_loadedNumber);
}

// On the name field, as its tooltip and accessible description; none for a whole frame.
void FormMain::ShowLengthNote(const std::string& name, const LoadedFrame& loaded)
{
    const std::string note = LengthNote(loaded);
    const QString shown = note.empty() ? QString() : QString::fromStdString(ShownName(name) + ": " + note);
    m_textFileName->setToolTip(shown);
    m_textFileName->setAccessibleDescription(shown);
}

// Runs the detector: marks on PictureCog, counts on PictureSumX and
// PictureSumY, and the blob's centre and radius in the Cog fields.
void FormMain::CommandCog_Click()
{
    const CommandRunning running(m_commandCog);
    const Circle found =
        FindCogOnPicture(m_cog06, m_frameData, m_pixelData, *m_pictureCog, *m_pictureSumX, *m_pictureSumY);
    m_textCogX->setText(QString::number(found.X));
    m_textCogY->setText(QString::number(found.Y));
    m_textCogR->setText(QString::number(found.R));
}

void FormMain::CommandExit_Click()
{
    close();
}

// F2 anywhere in the window, and the context menu of both image pictures,
// open "Inspect and tune".
void FormMain::CreateTuningAction()
{
    m_actionTuning = new QAction(tr("Inspect and tune…"), this);
    m_actionTuning->setShortcut(Qt::Key_F2);
    m_actionTuning->setShortcutContext(Qt::WindowShortcut);
    addAction(m_actionTuning);
    for (QtPictureSurface* picture : {m_pictureKalun, m_pictureCog}) {
        picture->setContextMenuPolicy(Qt::ActionsContextMenu);
        picture->addAction(m_actionTuning);
    }
    connect(m_actionTuning, &QAction::triggered, this, &FormMain::ShowTuningWindow);
}

// F5 anywhere in the window, and the window's context menu (outside the
// pictures, whose menu opens "Inspect and tune"), follow the working folder
// as it is recorded: the window's layout gains no control. The state is the
// one "Inspect and tune" shows.
void FormMain::CreateFollowAction()
{
    m_follow = new LiveFollow(this);
    m_actionFollow = new QAction(tr("Follow new frames"), this);
    m_actionFollow->setObjectName(QStringLiteral("ActionFollow"));
    m_actionFollow->setCheckable(true);
    m_actionFollow->setShortcut(Qt::Key_F5);
    m_actionFollow->setShortcutContext(Qt::WindowShortcut);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(m_actionFollow);
    connect(m_actionFollow, &QAction::toggled, m_follow, &LiveFollow::SetFollowing);
    connect(m_follow, &LiveFollow::FollowingChanged, m_actionFollow, &QAction::setChecked);
    connect(m_follow, &LiveFollow::NewestFrame, this, &FormMain::Follow_NewestFrame);
    connect(m_follow, &LiveFollow::Failed, this, &FormMain::Follow_Failed);
    // A number being typed is the person's choice: the newest frame must not
    // overwrite it.
    connect(m_textFileName, &QLineEdit::textEdited, m_follow, &LiveFollow::PersonChose);
}

// The newest frame recorded, read in the background, shown as a Load shows
// it; a short or long file's note is on its row in the recording list.
void FormMain::Follow_NewestFrame(const FrameData& frame, const QString& typed)
{
    // A Load still reading was of an older frame, or of this one.
    if (!m_commandLoad->isEnabled())
        Load_Cancel();
    m_textFileName->setText(typed);
    m_textFileName->setToolTip({});
    m_textFileName->setAccessibleDescription({});
    ShowFrame(frame, typed);
}

// Said over "Inspect and tune" when the person is looking at it.
void FormMain::Follow_Failed(const QString& reason)
{
    QWidget* over = m_tuningWindow && m_tuningWindow->isVisible() ? static_cast<QWidget*>(m_tuningWindow.get()) : this;
    ShowMessage(over, "FollowProblem", QMessageBox::Warning, tr("Following the folder stopped."), reason);
}

// The window shows the frame loaded here, if any (Cog is enabled once one
// is), and follows every later Load.
void FormMain::ShowTuningWindow()
{
    if (!m_tuningWindow) {
        m_tuningWindow = std::make_unique<TuningWindow>(*m_follow);
        connect(m_tuningWindow.get(), &TuningWindow::FrameChosen, this, &FormMain::TuningWindow_FrameChosen);
        if (m_commandCog->isEnabled())
            m_tuningWindow->ShowFrame(m_frameData, m_loadedNumber);
    }
    m_tuningWindow->show();
    m_tuningWindow->raise();
    m_tuningWindow->activateWindow();
}

// A frame chosen in the recording list loads here as if typed and loaded.
void FormMain::TuningWindow_FrameChosen(const QString& number)
{
    m_textFileName->setText(number);
    CommandLoad_Click();
}

// The program ends with this window: "Inspect and tune" closes with it, and
// when its rules were changed the person may keep them and the program.
void FormMain::closeEvent(QCloseEvent* event)
{
    if (m_tuningWindow && !m_tuningWindow->close()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FormMain::PictureKalun_MouseMove(QPointF position)
{
    ShowReadout(position);
}

void FormMain::PictureCog_MouseMove(QPointF position)
{
    ShowReadout(position);
}

// The frame's bytes behind the pixel under the pointer. Outside the image
// (the border, or a drag that left the picture) the fields keep their text.
void FormMain::ShowReadout(QPointF position)
{
    const std::optional<PixelReadout> readout = ReadPixel(m_frameData, position.x(), position.y());
    if (!readout)
        return;
    m_textY->setText(QString::number(readout->Y));
    m_textU->setText(QString::number(readout->U));
    m_textV->setText(QString::number(readout->V));
}

// Shown without blocking: the window's event loop keeps running.
void FormMain::ShowLoadFailure(const QString& reason)
{
    ShowMessage(this, "LoadFailure", QMessageBox::Warning, tr("The frame could not be loaded."), reason);
}

// Up and Down in TextFileName step the frame number and load that frame.
bool FormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textFileName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            StepFileName(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormMain::StepFileName(int step)
{
    m_textFileName->setText(StepFrameNumber(m_textFileName->text(), step));
    CommandLoad_Click();
}
