/*
 * Checks the main window as it stands before any frame is loaded: its fixed size, its child
 * controls with their places, tab order and fonts, and what accessibility clients read from them.
 * One table of placements drives both the order check and the geometry check, so the order of its
 * rows matters as much as their numbers. The fixture gives each test a fresh window that is
 * already shown, so no test relies on another having run.
 */
#include <QAccessible>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "FormMainFixture.h"

namespace {

struct Placement {
    const char* name;
    QRect pixels;       // in the client area
    // What remains of `pixels` inside a border 2 pixels wide on each side: 100 x 76 leaves 96 x
    // 72. Compared only for controls that are a QtPictureSurface; the other rows leave it empty.
    QSize drawingArea;  // pictures only
};

// The window's definition converted at 15 twips a pixel, in definition order.
const Placement Placements[] = {
    {"PictureCog", {144, 8, 100, 76}, {96, 72}},
    {"PictureSumX", {144, 88, 100, 44}, {96, 40}},
    {"PictureSumY", {248, 8, 44, 76}, {40, 72}},
    {"TextCogR", {240, 232, 57, 18}, {}},
    {"TextCogY", {240, 208, 57, 18}, {}},
    {"TextCogX", {240, 184, 57, 18}, {}},
    {"CommandExit", {240, 144, 65, 25}, {}},
    {"TextCircleX", {128, 184, 57, 18}, {}},
    {"TextCircleY", {128, 208, 57, 18}, {}},
    {"TextR", {128, 232, 57, 18}, {}},
    {"TextFileName", {8, 144, 57, 25}, {}},
    {"CommandLoad", {80, 144, 65, 25}, {}},
    {"CommandCog", {160, 144, 65, 25}, {}},
    {"TextV", {32, 232, 57, 18}, {}},
    {"TextU", {32, 208, 57, 18}, {}},
    {"TextY", {32, 184, 57, 18}, {}},
    {"PictureKalun", {16, 8, 100, 76}, {96, 72}},
    {"LabelCogR", {200, 232, 33, 17}, {}},
    {"LabelCogY", {200, 208, 33, 17}, {}},
    {"LabelCogX", {200, 184, 33, 17}, {}},
    {"LabelCircleX", {104, 184, 17, 17}, {}},
    {"LabelCircleY", {104, 208, 17, 17}, {}},
    {"LabelR", {104, 232, 17, 17}, {}},
    {"LabelV", {8, 232, 17, 17}, {}},
    {"LabelU", {8, 208, 17, 17}, {}},
    {"LabelY", {8, 184, 17, 17}, {}},
};

TEST_F(FormMainTest, HasItsCaptionAndAClientAreaOfOnlyTheControls)
{
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Kalun H8 Suite  COG"));
    EXPECT_EQ(m_form.size(), QSize(312, 265));
    // Equal minimum and maximum sizes stop the user from resizing the window, so the fixed
    // positions in the table stay right.
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());
    EXPECT_TRUE(m_form.findChildren<QMenuBar*>().isEmpty());
    EXPECT_TRUE(m_form.findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(m_form.findChildren<QStatusBar*>().isEmpty());
}

TEST_F(FormMainTest, DefinesEveryControlInOrderAtItsPlace)
{
    QStringList defined;
    // children() also holds objects that are not widgets, hence the filter. It lists direct
    // children in the order they were added, so comparing whole lists catches a missing, extra,
    // renamed or reordered control at once.
    for (QObject* child : m_form.children())
        if (child->isWidgetType())
            defined << child->objectName();
    QStringList expected;
    for (const Placement& placement : Placements)
        expected << QString::fromLatin1(placement.name);
    EXPECT_EQ(defined, expected);

    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        const auto* control = Find<QWidget>(placement.name);
        EXPECT_EQ(control->geometry(), placement.pixels);
        EXPECT_EQ(control->accessibleName(), QString::fromLatin1(placement.name));
        if (const auto* picture = qobject_cast<const QtPictureSurface*>(control)) {
            EXPECT_EQ(picture->contentsRect().size(), placement.drawingArea);
            EXPECT_EQ(QSize(picture->Width(), picture->Height()), placement.drawingArea);
        }
    }
}

TEST_F(FormMainTest, TabsThroughFieldsAndButtonsInDefinitionOrder)
{
    const QStringList expected{"TextCogR",    "TextCogY", "TextCogX",     "CommandExit", "TextCircleX",
                               "TextCircleY", "TextR",    "TextFileName", "CommandLoad", "CommandCog",
                               "TextV",       "TextU",    "TextY"};
    QStringList chain;
    // The focus chain is a ring through the window itself, so the walk ends when it comes back to
    // the window. Labels and pictures are in the ring too; the policy test drops those that Tab
    // does not stop at.
    for (QWidget* widget = m_form.nextInFocusChain(); widget != &m_form; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
    EXPECT_EQ(chain, expected);
}

TEST_F(FormMainTest, LabelsAndFileNameAskForTheGothicFace)
{
    // Families in order of preference: Qt falls back to the next name when one is not installed.
    // The tests compare the families asked for, not the face found, so they pass on a machine with
    // none of them.
    const QStringList gothic{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                             QStringLiteral("IPAPGothic")};
    for (QLabel* label : m_form.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->font().families(), gothic);
        // 11.25 points are 15 pixels at 96 dots per inch. The value is exact in binary, so
        // comparing for equality is sound.
        EXPECT_EQ(label->font().pointSizeF(), 11.25);
    }
    const QFont fileName = Find<QLineEdit>("TextFileName")->font();
    EXPECT_EQ(fileName.families(), gothic);
    EXPECT_EQ(fileName.pointSizeF(), 12.0);
    EXPECT_NE(Find<QLineEdit>("TextCogX")->font().families(), gothic);
    EXPECT_NE(Find<QPushButton>("CommandLoad")->font().families(), gothic);
}

TEST_F(FormMainTest, LabelCaptionsFitTheirLabels)
{
    for (QLabel* label : m_form.findChildren<QLabel*>()) {
        // Measures with the face really in use, so a wide substitute font can fail here. The
        // tightest labels are only 17 pixels wide.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->objectName().toStdString();
    }
}

// Automation and screen readers find the controls by name and read their state.
TEST_F(FormMainTest, ExposesNamesTextsAndButtonStatesToAccessibility)
{
    // Qt owns the interfaces this returns, so the test must not delete them.
    QAccessibleInterface* fileName = QAccessible::queryAccessibleInterface(Find<QLineEdit>("TextFileName"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(QAccessible::Name), QStringLiteral("TextFileName"));
    EXPECT_EQ(fileName->text(QAccessible::Value), QStringLiteral("001"));

    QAccessibleInterface* cog = QAccessible::queryAccessibleInterface(Find<QPushButton>("CommandCog"));
    ASSERT_NE(cog, nullptr);
    EXPECT_EQ(cog->text(QAccessible::Name), QStringLiteral("CommandCog"));
    // With no frame loaded yet there is nothing for Cog to work on, so it must be reported as
    // disabled while Load is ready.
    EXPECT_TRUE(cog->state().disabled);
    QAccessibleInterface* load = QAccessible::queryAccessibleInterface(Find<QPushButton>("CommandLoad"));
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->state().disabled);
}

TEST_F(FormMainTest, ExitClosesTheWindow)
{
    // Click waits only after CommandLoad, so the window must already be hidden when this returns.
    Click("CommandExit");
    EXPECT_FALSE(m_form.isVisible());
}

}  // namespace
