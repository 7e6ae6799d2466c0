#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BackgroundTask.h"
#include "Circle.h"
#include "FormMain.h"
#include "PictureZoom.h"
#include "PlotUV.h"
#include "RulesFiles.h"
#include "TestFrames.h"
#include "TuningWindow.h"

// Background work (the recording's scans, the fit) is given this long.
inline constexpr int BackgroundTimeoutMs = 20000;
// The window laid out as on a common laptop screen.
inline constexpr QSize LaptopScreen(1366, 768);

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Types the name of `path`, a file of the working folder where the dialogs
// open, into the window's open or save dialog and accepts it.
inline void ChooseFile(QWidget* tuning, const char* dialogName, const std::filesystem::path& path)
{
    auto* dialog = tuning->findChild<QFileDialog*>(QString::fromLatin1(dialogName));
    ASSERT_NE(dialog, nullptr) << dialogName;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(path.filename().string()));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* accept = buttons->button(QDialogButtonBox::Open) ? buttons->button(QDialogButtonBox::Open)
                                                                  : buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(accept, nullptr);
    // Rules files are read and written in the background: their result is
    // shown once the work has ended and what it posted has run.
    auto* files = qobject_cast<RulesFiles*>(dialog->parent());
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    if (files == nullptr)
        return;
    auto* work = files->findChild<BackgroundTask*>();
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([work] { return work->Unfinished() == 0; }, BackgroundTimeoutMs));
    QCoreApplication::processEvents();
}

// Answers the next "Save / Discard / Cancel" question of `window` with
// `answer`, once the box is open and waiting.
inline void AnswerUnsavedRules(QWidget* window, QMessageBox::StandardButton answer)
{
    auto* poll = new QTimer(window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, window, [window, answer, poll] {
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("UnsavedRules"));
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        box->button(answer)->click();
    });
    poll->start();
}

// A lit blob over rows 30..39 and columns 20..31; the detector finds 25, 34, 5.
inline FrameData LitBlobFrame(Circle stored = {25, 34, 5})
{
    FrameData frame = testframes::FrameWithGroups(30, 39, 10, 15);
    SetStoredCircle(frame, stored);
    return frame;
}

// The main window working in a temporary folder, and "Inspect and tune"
// opened from it with F2 as a person would.
class TuningWindowTest : public testing::Test {
protected:
    TuningWindowTest() : m_previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(m_folder.Path().string()));
        m_form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    }
    ~TuningWindowTest() override
    {
        if (m_tuning && m_tuning->isWindowModified())
            AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
        if (m_tuning)
            m_tuning->close();
        QDir::setCurrent(m_previousFolder);
    }

    void WriteFrame(int number, const FrameData& frame) const
    {
        m_folder.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(frame));
    }

    // Frames 1..4 that the device rules find agree, both empty, differ (the
    // stored circle elsewhere) and missed (nothing to find).
    void WriteOneFramePerVerdict() const
    {
        WriteFrame(1, LitBlobFrame());
        WriteFrame(2, FrameData{});
        WriteFrame(3, LitBlobFrame({60, 20, 5}));
        FrameData missed{};
        SetStoredCircle(missed, {40, 40, 6});
        WriteFrame(4, missed);
    }

    // Loads frame `number` in the main window and waits for its background read.
    void Load(int number)
    {
        MainText("TextFileName")->setText(QString::number(number));
        QTest::mouseClick(MainLoad(), Qt::LeftButton);
        WaitForMainLoad();
    }

    // Waits for a Load in the main window, begun there or by a choice here, to end.
    void WaitForMainLoad()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return MainLoad()->isEnabled(); }, BackgroundTimeoutMs));
    }

    QPushButton* MainLoad() { return m_form.findChild<QPushButton*>(QStringLiteral("CommandLoad")); }

    TuningWindow* OpenTuning()
    {
        m_form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_form));
        QTest::keyClick(&m_form, Qt::Key_F2);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* tuning = qobject_cast<TuningWindow*>(window); tuning && tuning->isVisible())
                m_tuning = tuning;
        EXPECT_NE(m_tuning, nullptr);
        if (m_tuning) {
            m_tuning->resize(LaptopScreen);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_tuning));
        }
        return m_tuning;
    }

    template <typename Control>
    Control* Find(const char* name)
    {
        auto* control = m_tuning->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QLineEdit* MainText(const char* name) { return m_form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // A field's text, or a wrapped line's.
    QString Text(const char* name)
    {
        if (auto* line = m_tuning->findChild<QLabel*>(QString::fromLatin1(name)))
            return line->text();
        return Find<QLineEdit>(name)->text();
    }
    QString Inspector() { return Find<QPlainTextEdit>("TextInspector")->toPlainText(); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

    // The pointer moving over `widget` with no button down.
    static void Hover(QWidget* widget, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }

    // A left-button drag from `from` to `to` in small steps, as a hand makes it.
    static void Drag(QWidget* widget, QPoint from, QPoint to)
    {
        constexpr int Steps = 4;
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= Steps; ++step)
            QTest::mouseMove(widget, from + (to - from) * step / Steps);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    }

    bool WaitForText(const char* name, int timeout = BackgroundTimeoutMs)
    {
        return QTest::qWaitFor([&] { return !Text(name).isEmpty(); }, timeout);
    }

    testframes::TempDir m_folder;
    QString m_previousFolder;
    FormMain m_form;
    TuningWindow* m_tuning = nullptr;
};
