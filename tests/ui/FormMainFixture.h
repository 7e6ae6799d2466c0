#pragma once

#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ApiBitmap.h"
#include "ConvertFrame.h"
#include "FormMain.h"
#include "QtPictureSurface.h"
#include "TestFrames.h"

// Generous for a loaded machine under the sanitizers; a load ends in
// milliseconds otherwise.
inline constexpr int LoadTimeoutMs = 60000;

// The real window, shown on the offscreen platform, working in a temporary
// folder that holds the frame files a test writes.
class FormMainTest : public testing::Test {
protected:
    FormMainTest() : m_previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(m_folder.Path().string()));
        m_form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    }
    ~FormMainTest() override { QDir::setCurrent(m_previousFolder); }

    template <typename Control>
    Control* Find(const char* name)
    {
        auto* control = m_form.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    void WriteFrame(const std::string& number, const FrameData& frame) const
    {
        m_folder.Write("kalun" + number + ".bin", testframes::Bytes(frame));
    }

    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
    void SetText(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
    bool Enabled(const char* name) { return Find<QPushButton>(name)->isEnabled(); }
    // Clicks a command; Load reads its frame in the background, and the click
    // returns once it has shown it and enabled its button again.
    void Click(const char* name)
    {
        QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton);
        if (std::string_view(name) == "CommandLoad")
            WaitForLoad();
    }

    // Waits for a Load begun by a click, a key or a choice elsewhere to end.
    void WaitForLoad()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Enabled("CommandLoad"); }, LoadTimeoutMs));
    }

    void Load(const QString& number)
    {
        SetText("TextFileName", number);
        Click("CommandLoad");
    }

    std::vector<PixelQuad> Picture(const char* name)
    {
        std::vector<PixelQuad> pixels;
        GetPictureBits(*Find<QtPictureSurface>(name), pixels);
        return pixels;
    }

    // A pointer move over a picture, at a position in its drawing area.
    void MoveOver(const char* name, QPointF position)
    {
        QWidget* picture = Find<QtPictureSurface>(name);
        const QPointF local = position + QPointF(QtPictureSurface::BorderWidth, QtPictureSurface::BorderWidth);
        QMouseEvent move(QEvent::MouseMove, local, picture->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &move);
    }

    testframes::TempDir m_folder;
    QString m_previousFolder;
    FormMain m_form;
};

// The picture SetPictureBits leaves from this frame, as GetPictureBits reads it.
inline std::vector<PixelQuad> ShownFrame(const FrameData& frame)
{
    PixelData pixels{};
    ConvertFrame(frame, pixels);
    for (PixelQuad& pixel : pixels)
        pixel.Reserved = 0;
    return std::vector<PixelQuad>(pixels.begin(), pixels.end());
}

inline std::vector<PixelQuad> WhitePicture(int width, int height)
{
    return std::vector<PixelQuad>(static_cast<std::size_t>(width) * height, PixelQuad{255, 255, 255, 0});
}
