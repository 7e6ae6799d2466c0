#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "Circle.h"
#include "TuningWindow.h"
#include "FormMain.h"
#include "PictureZoom.h"
#include "PlotUV.h"
#include "TestFrames.h"

// Background work (the recording's scans, the fit) is given this long.
inline constexpr int BackgroundTimeoutMs = 20000;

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
        if (m_inspect)
            m_inspect->close();
        QDir::setCurrent(m_previousFolder);
    }

    void WriteFrame(int number, const FrameData& frame) const
    {
        m_folder.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(frame));
    }

    void Load(int number)
    {
        MainText("TextFileName")->setText(QString::number(number));
        QTest::mouseClick(m_form.findChild<QPushButton*>(QStringLiteral("CommandLoad")), Qt::LeftButton);
    }

    TuningWindow* OpenInspect()
    {
        QTest::keyClick(&m_form, Qt::Key_F2);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* inspect = qobject_cast<TuningWindow*>(window); inspect && inspect->isVisible())
                m_inspect = inspect;
        EXPECT_NE(m_inspect, nullptr);
        if (m_inspect) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_inspect));
        }
        return m_inspect;
    }

    template <typename Control>
    Control* Find(const char* name)
    {
        auto* control = m_inspect->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QLineEdit* MainText(const char* name) { return m_form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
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
    TuningWindow* m_inspect = nullptr;
};
