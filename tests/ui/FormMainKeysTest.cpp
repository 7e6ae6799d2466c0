#include <QMessageBox>

#include "FormMainFixture.h"

namespace {

// Frame `number` carries its number as the stored circle's X.
FrameData NumberedFrame(int number)
{
    FrameData frame = testframes::CountingFrame();
    frame[CircleXOffset] = static_cast<std::uint8_t>(number);
    return frame;
}

struct KeyCase {
    const char* typed;
    Qt::Key key;
    const char* shown;    // TextFileName afterwards
    const char* circleX;  // of the frame loaded; "" when none was
};

const KeyCase KeyCases[] = {
    {"002", Qt::Key_Return, "002", "2"}, {"009", Qt::Key_Enter, "009", "9"}, {"001", Qt::Key_Up, "002", "2"},
    {"009", Qt::Key_Up, "010", "10"},    {"010", Qt::Key_Down, "009", "9"},  {"10", Qt::Key_Down, "9", "9"},
};

TEST_F(FormMainTest, EnterLoadsAndUpOrDownStepsTheNumberAndLoads)
{
    for (const int number : {2, 9, 10})
        WriteFrame(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')).toStdString(), NumberedFrame(number));
    WriteFrame("9", NumberedFrame(9));
    auto* fileName = Find<QLineEdit>("TextFileName");
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(testing::Message() << c.typed << " key " << c.key);
        SetText("TextCircleX", "");
        fileName->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(fileName, c.key);
        WaitForLoad();
        EXPECT_EQ(fileName->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Text("TextCircleX"), QString::fromLatin1(c.circleX));
        EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
    }
}

// Up on a name that is not a number leaves it alone and still loads it.
TEST_F(FormMainTest, UpOnTextThatIsNoNumberLoadsItUnchanged)
{
    auto* fileName = Find<QLineEdit>("TextFileName");
    fileName->setText(QStringLiteral("abc"));
    QTest::keyClick(fileName, Qt::Key_Up);
    WaitForLoad();
    EXPECT_EQ(fileName->text(), QStringLiteral("abc"));
    const auto* box = m_form.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("kalunabc.bin")));
}

// Load and Cog disable their button while they run; one pressed from the
// keyboard keeps the focus afterwards.
TEST_F(FormMainTest, CommandsKeepTheKeyboardFocusOnTheirButton)
{
    WriteFrame("001", NumberedFrame(1));
    QApplication::setActiveWindow(&m_form);
    for (const char* command : {"CommandLoad", "CommandCog"}) {
        SCOPED_TRACE(command);
        auto* button = Find<QPushButton>(command);
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
        WaitForLoad();
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->hasFocus());
    }
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("1"));
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("0"));
}

// The window starts with the keyboard in the frame number, all of it, so a
// number typed at once replaces it and Enter loads that frame; the result
// fields take no typing.
TEST_F(FormMainTest, StartsInTheFrameNumberAndResultFieldsTakeNoTyping)
{
    WriteFrame("012", NumberedFrame(12));
    QApplication::setActiveWindow(&m_form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("TextFileName"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("012"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WaitForLoad();
    EXPECT_EQ(Text("TextFileName"), QStringLiteral("012"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("12"));
    for (const char* result : {"TextCogR", "TextCogY", "TextCogX", "TextCircleX", "TextCircleY", "TextR", "TextV",
                               "TextU", "TextY"}) {
        SCOPED_TRACE(result);
        auto* field = Find<QLineEdit>(result);
        const QString before = field->text();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("34"));
        EXPECT_EQ(field->text(), before);
    }
}

}  // namespace
