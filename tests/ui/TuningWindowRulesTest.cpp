#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>

#include "TuningWindowFixture.h"
#include "RulesFile.h"

namespace {

// Box 1 of the device rules is U 69..103, V 97..129: its right edge (U.High)
// runs at the boundary after U 103, halfway up the box.
QPoint DeviceBoxRightEdge(const PlotUV* plot)
{
    return {plot->HighCorner(103, 0).x(), (plot->LowCorner(0, 97).y() + plot->HighCorner(0, 129).y()) / 2};
}

class TuningWindowRulesTest : public TuningWindowTest {
protected:
    TuningWindowRulesTest()
    {
        WriteFrame(1, LitBlobFrame());
        Load(1);
        OpenTuning();
    }

    // The blob's U is 80: pulling box 1's right edge left to U 75 loses it.
    void DragRightEdgeToU75()
    {
        auto* plot = Find<PlotUV>("PlotUV");
        const QPoint edge = DeviceBoxRightEdge(plot);
        Drag(plot, edge, QPoint(plot->HighCorner(75, 0).x(), edge.y()));
    }
};

TEST_F(TuningWindowRulesTest, DraggingABoxEdgeChangesItsRangeAndTheLiveResult)
{
    ASSERT_EQ(Text("TextCogX"), QStringLiteral("25"));
    EXPECT_TRUE(Text("TextReason").isEmpty());
    DragRightEdgeToU75();
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 75}));
    EXPECT_EQ(m_tuning->Rules().Boxes[1], DeviceColourRules().Boxes[1]);
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("0"));
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    EXPECT_TRUE(Text("TextReason").startsWith(QStringLiteral("no busy run"))) << Text("TextReason").toStdString();
    // The device rules' result stands beside it, unchanged.
    EXPECT_EQ(Text("TextDeviceCogX"), QStringLiteral("25"));
    EXPECT_TRUE(Find<PictureZoom>("PictureZoom")->Overlays().matched.at(34 * FrameWidth + 25) == 0);
}

TEST_F(TuningWindowRulesTest, ABoundNeverPassesTheOppositeOne)
{
    auto* plot = Find<PlotUV>("PlotUV");
    const QPoint edge = DeviceBoxRightEdge(plot);
    Drag(plot, edge, QPoint(0, edge.y()));
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 69}));
    EXPECT_TRUE(RulesProblem(m_tuning->Rules()).empty());
}

TEST_F(TuningWindowRulesTest, DraggingACornerMovesBothRanges)
{
    auto* plot = Find<PlotUV>("PlotUV");
    Drag(plot, plot->HighCorner(103, 129), plot->HighCorner(120, 140));
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 120}));
    EXPECT_EQ(m_tuning->Rules().Boxes[0].V, (ColourRange{97, 140}));
}

// The blob (U 80, V 110) fills the stored circle; column 19 beside it, outside,
// reads U 80 and V 0. Shown apart, that dot fades and the blob's dot, drawn
// over any outside pixel of its colour, gets a white ring.
TEST_F(TuningWindowRulesTest, PixelsInsideTheStoredCircleAreShownApart)
{
    auto* plot = Find<PlotUV>("PlotUV");
    // A dot fills its value's cell, left of and below the cell's upper right corner.
    const QPoint outsideDot = plot->HighCorner(80, 0) + QPoint(-1, 0);
    const QPoint blobDot = plot->HighCorner(80, 110) + QPoint(-1, 0);
    const QPoint ring = plot->HighCorner(80, 110);
    const QImage together = plot->grab().toImage();
    Find<QCheckBox>("CheckInsideApart")->setChecked(true);
    const QImage apart = plot->grab().toImage();
    EXPECT_LT(qGray(apart.pixel(outsideDot)), qGray(together.pixel(outsideDot)));
    EXPECT_EQ(apart.pixel(blobDot), together.pixel(blobDot));
    EXPECT_EQ(apart.pixelColor(ring), QColor(Qt::white));
    EXPECT_NE(together.pixelColor(ring), QColor(Qt::white));
}

TEST_F(TuningWindowRulesTest, LumaSpinBoxesEditTheSelectedBox)
{
    auto* plot = Find<PlotUV>("PlotUV");
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, plot->HighCorner(100, 75));  // inside box 2 only
    EXPECT_EQ(plot->SelectedBox(), 1);
    EXPECT_EQ(Find<QSpinBox>("TextLumaLow")->value(), 140);

    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, plot->HighCorner(75, 120));  // inside box 1 only
    ASSERT_EQ(plot->SelectedBox(), 0);
    Find<QSpinBox>("TextLumaLow")->setValue(120);
    EXPECT_EQ(m_tuning->Rules().Boxes[0].Luma, (ColourRange{120, 255}));
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    // The high bound cannot go below the low one.
    EXPECT_EQ(Find<QSpinBox>("TextLumaHigh")->minimum(), 120);
}

TEST_F(TuningWindowRulesTest, BoxesAreAddedRemovedAndResetToTheDevice)
{
    Click("CommandAddBox");
    EXPECT_EQ(m_tuning->Rules().Boxes.size(), 3u);
    EXPECT_EQ(Find<QLabel>("LabelBox")->text(), QStringLiteral("Box 3 of 3"));
    for (int i = 3; i < static_cast<int>(MaxColourBoxes); ++i)
        Click("CommandAddBox");
    EXPECT_EQ(m_tuning->Rules().Boxes.size(), MaxColourBoxes);
    EXPECT_FALSE(Find<QPushButton>("CommandAddBox")->isEnabled());

    AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
    Click("CommandResetRules");
    EXPECT_EQ(m_tuning->Rules(), DeviceColourRules());
    Click("CommandRemoveBox");
    Click("CommandRemoveBox");
    EXPECT_EQ(m_tuning->Rules().Boxes.size(), 1u);
    EXPECT_FALSE(Find<QPushButton>("CommandRemoveBox")->isEnabled());
}

// A stray pixel in the rectangle does not widen the box picked from it.
TEST_F(TuningWindowRulesTest, RectanglePickedOnTheLargeViewBecomesANewBox)
{
    FrameData frame = LitBlobFrame();
    frame[UOffset(24, 33)] = 200;  // pixel 24 reads it, and pixel 23 too
    WriteFrame(2, frame);
    Load(2);
    auto* zoom = Find<PictureZoom>("PictureZoom");
    const int scale = zoom->Zoom();
    Drag(zoom, QPoint(21 * scale + 1, 31 * scale + 1), QPoint(29 * scale + 1, 38 * scale + 1));
    ASSERT_EQ(m_tuning->Rules().Boxes.size(), 3u);
    EXPECT_EQ(m_tuning->Rules().Boxes[2], (ColourBox{{100, 100}, {80, 80}, {110, 110}}));
    EXPECT_EQ(Find<PlotUV>("PlotUV")->SelectedBox(), 2);
    EXPECT_EQ(Find<QLabel>("LabelBox")->text(), QStringLiteral("Box 3 of 3"));
}

TEST_F(TuningWindowRulesTest, BadRulesFileIsReportedAndTheRulesStay)
{
    DragRightEdgeToU75();
    const ColourRules edited = m_tuning->Rules();
    const auto bad = m_folder.Write("bad.json", {'{', '"', 'r', 'u', 'l', 'e', 's', '"', ':', '5', '}'});
    AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
    Click("CommandOpenRules");
    ChooseFile(m_tuning, "DialogOpenRules", bad);
    auto* box = m_tuning->findChild<QMessageBox*>(QStringLiteral("RulesProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("bad.json"))) << box->informativeText().toStdString();
    EXPECT_EQ(m_tuning->Rules(), edited);
    box->close();
}

TEST_F(TuningWindowRulesTest, SavedOpenedAndExportedRulesTrackTheChanges)
{
    EXPECT_FALSE(m_tuning->isWindowModified());
    DragRightEdgeToU75();
    EXPECT_TRUE(m_tuning->isWindowModified());
    EXPECT_TRUE(Find<QLabel>("LabelModified")->text().startsWith(QStringLiteral("Changed")));

    const auto saved = m_folder.Path() / "mine.json";
    Click("CommandSaveRules");
    ChooseFile(m_tuning, "DialogSaveRules", saved);
    const RulesFileResult reread = ReadRulesFile(saved.string());
    ASSERT_TRUE(reread.Rules) << reread.Error;
    EXPECT_EQ(*reread.Rules, m_tuning->Rules());
    EXPECT_FALSE(m_tuning->isWindowModified());
    EXPECT_TRUE(m_tuning->windowTitle().contains(QStringLiteral("mine.json")));

    Click("CommandResetRules");
    EXPECT_TRUE(m_tuning->isWindowModified());
    AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
    Click("CommandOpenRules");
    ChooseFile(m_tuning, "DialogOpenRules", saved);
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 75}));
    EXPECT_FALSE(m_tuning->isWindowModified());

    const auto header = m_folder.Path() / "rules.h";
    Click("CommandExportHeader");
    ChooseFile(m_tuning, "DialogExportHeader", header);
    EXPECT_NE(ReadText(header).find("KALUN_MATCHES"), std::string::npos);
}

// A drag of several moves, an added box and a luma value: three steps, each
// undone and redone on its own, from the keyboard or the tool bar.
TEST_F(TuningWindowRulesTest, EveryChangeIsOneStepToUndoAndRedo)
{
    DragRightEdgeToU75();
    const ColourRules dragged = m_tuning->Rules();
    Click("CommandAddBox");
    Find<QSpinBox>("TextLumaLow")->setValue(10);
    ASSERT_EQ(m_tuning->Rules().Boxes.size(), 3u);
    ASSERT_EQ(m_tuning->Rules().Boxes[2].Luma.Low, 10);
    auto* undo = m_tuning->findChild<QAction*>(QStringLiteral("CommandUndo"));
    auto* redo = m_tuning->findChild<QAction*>(QStringLiteral("CommandRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QTest::keyClick(m_tuning, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_tuning->Rules().Boxes[2].Luma.Low, 0);
    EXPECT_EQ(Find<QSpinBox>("TextLumaLow")->value(), 0);
    undo->trigger();
    EXPECT_EQ(m_tuning->Rules(), dragged);
    QTest::keyClick(m_tuning, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_tuning->Rules(), DeviceColourRules());
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("25"));
    EXPECT_FALSE(m_tuning->isWindowModified());
    EXPECT_FALSE(undo->isEnabled());

    QTest::keyClick(m_tuning, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_tuning->Rules(), dragged);
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("0"));
    redo->trigger();
    EXPECT_EQ(m_tuning->Rules().Boxes.size(), 3u);
}

// Device rules, Open, closing the window and quitting the program ask first;
// Cancel keeps everything, Discard goes on, and even then Undo brings the edits back.
TEST_F(TuningWindowRulesTest, ChangedRulesAskBeforeTheyGo)
{
    DragRightEdgeToU75();
    const ColourRules edited = m_tuning->Rules();
    AnswerUnsavedRules(m_tuning, QMessageBox::Cancel);
    Click("CommandResetRules");
    EXPECT_EQ(m_tuning->Rules(), edited);
    AnswerUnsavedRules(m_tuning, QMessageBox::Cancel);
    Click("CommandOpenRules");
    EXPECT_EQ(m_tuning->findChild<QFileDialog*>(QStringLiteral("DialogOpenRules")), nullptr);
    AnswerUnsavedRules(m_tuning, QMessageBox::Cancel);
    EXPECT_FALSE(m_tuning->close());
    EXPECT_TRUE(m_tuning->isVisible());
    AnswerUnsavedRules(m_tuning, QMessageBox::Cancel);
    QTest::mouseClick(m_form.findChild<QPushButton*>(QStringLiteral("CommandExit")), Qt::LeftButton);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_tuning->isVisible());
    EXPECT_EQ(m_tuning->Rules(), edited);

    AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
    Click("CommandResetRules");
    EXPECT_EQ(m_tuning->Rules(), DeviceColourRules());
    m_tuning->findChild<QAction*>(QStringLiteral("CommandUndo"))->trigger();
    EXPECT_EQ(m_tuning->Rules(), edited);
}

// Save writes the file last saved and lets the window close; Discard on
// closing drops the edits, so the window opens again on the saved rules.
TEST_F(TuningWindowRulesTest, SaveOrDiscardWhenClosing)
{
    const auto saved = m_folder.Path() / "mine.json";
    Click("CommandSaveRules");
    ChooseFile(m_tuning, "DialogSaveRules", saved);
    DragRightEdgeToU75();
    AnswerUnsavedRules(m_tuning, QMessageBox::Save);
    EXPECT_TRUE(m_tuning->close());
    const RulesFileResult reread = ReadRulesFile(saved.string());
    ASSERT_TRUE(reread.Rules) << reread.Error;
    EXPECT_EQ(reread.Rules->Boxes[0].U, (ColourRange{69, 75}));

    ASSERT_TRUE(OpenTuning());
    Click("CommandResetRules");
    AnswerUnsavedRules(m_tuning, QMessageBox::Discard);
    EXPECT_TRUE(m_tuning->close());
    ASSERT_TRUE(OpenTuning());
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 75}));
    EXPECT_FALSE(m_tuning->isWindowModified());
}

// The header's comment says where its rules come from, edits included.
TEST_F(TuningWindowRulesTest, ExportedHeaderNamesEditedRules)
{
    const auto header = m_folder.Path() / "rules.h";
    Click("CommandExportHeader");
    ChooseFile(m_tuning, "DialogExportHeader", header);
    EXPECT_NE(ReadText(header).find("exported from device rules"), std::string::npos) << ReadText(header);
    DragRightEdgeToU75();
    const auto edited = m_folder.Path() / "edited.h";
    Click("CommandExportHeader");
    ChooseFile(m_tuning, "DialogExportHeader", edited);
    EXPECT_NE(ReadText(edited).find("exported from edited rules"), std::string::npos) << ReadText(edited);
}

// U and V values along the axes, every 32 over the whole range; fitted to
// the data, the plot spans fewer values with larger cells, and edits still work.
TEST_F(TuningWindowRulesTest, PlotShowsAxisValuesAndFitsToData)
{
    auto* plot = Find<PlotUV>("PlotUV");
    const QImage shown = plot->grab().toImage();
    const QRect area = plot->PlotArea();
    const QColor background = shown.pixelColor(0, shown.height() - 1);
    const auto drawnIn = [&](QRect strip) {
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                if (shown.rect().contains(x, y) && shown.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    for (int value = 0; value <= PlotUV::ValueCount; value += 32) {
        const QPoint at = plot->LowCorner(value, value);
        EXPECT_TRUE(drawnIn(QRect(at.x() - 4, area.bottom() + 5, 9, 8))) << "U " << value;
        EXPECT_TRUE(drawnIn(QRect(area.left() - 16, at.y() - 2, 12, 5))) << "V " << value;
    }

    auto* fit = Find<QCheckBox>("CheckPlotFitsData");
    EXPECT_FALSE(fit->isChecked());
    fit->setChecked(true);
    EXPECT_LT(plot->Span(), PlotUV::ValueCount);
    EXPECT_GT(plot->HighCorner(80, 0).x() - plot->LowCorner(80, 0).x(), area.width() / PlotUV::ValueCount);
    EXPECT_TRUE(plot->PlotArea().contains(plot->LowCorner(80, 110)));
    DragRightEdgeToU75();
    EXPECT_EQ(m_tuning->Rules().Boxes[0].U, (ColourRange{69, 75}));
}

}  // namespace
