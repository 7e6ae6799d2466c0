#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>

#include <fstream>
#include <sstream>

#include "TuningWindowFixture.h"
#include "RulesFile.h"

namespace {

// Box 1 of the device rules is U 69..103, V 97..129: its right edge (U.High)
// runs at the boundary after U 103, halfway up the box.
QPoint DeviceBoxRightEdge()
{
    return {PlotUV::HighCorner(103, 0).x(), (PlotUV::LowCorner(0, 97).y() + PlotUV::HighCorner(0, 129).y()) / 2};
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Types the name of `path`, a file of the working folder where the dialogs
// open, into the window's open or save dialog and accepts it.
void ChooseFile(QWidget* inspect, const char* dialogName, const std::filesystem::path& path)
{
    auto* dialog = inspect->findChild<QFileDialog*>(QString::fromLatin1(dialogName));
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
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

class TuningWindowRulesTest : public TuningWindowTest {
protected:
    TuningWindowRulesTest()
    {
        WriteFrame(1, LitBlobFrame());
        Load(1);
        OpenInspect();
    }

    // The blob's U is 80: pulling box 1's right edge left to U 75 loses it.
    void DragRightEdgeToU75()
    {
        const QPoint edge = DeviceBoxRightEdge();
        Drag(Find<PlotUV>("PlotUV"), edge, QPoint(PlotUV::HighCorner(75, 0).x(), edge.y()));
    }
};

TEST_F(TuningWindowRulesTest, DraggingABoxEdgeChangesItsRangeAndTheLiveResult)
{
    ASSERT_EQ(Text("TextCogX"), QStringLiteral("25"));
    EXPECT_TRUE(Text("TextReason").isEmpty());
    DragRightEdgeToU75();
    EXPECT_EQ(m_inspect->Rules().Boxes[0].U, (ColourRange{69, 75}));
    EXPECT_EQ(m_inspect->Rules().Boxes[1], DeviceColourRules().Boxes[1]);
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("0"));
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    EXPECT_TRUE(Text("TextReason").startsWith(QStringLiteral("no busy run"))) << Text("TextReason").toStdString();
    // The device rules' result stands beside it, unchanged.
    EXPECT_EQ(Text("TextDeviceCogX"), QStringLiteral("25"));
    EXPECT_TRUE(Find<PictureZoom>("PictureZoom")->Overlays().matched.at(34 * FrameWidth + 25) == 0);
}

TEST_F(TuningWindowRulesTest, ABoundNeverPassesTheOppositeOne)
{
    const QPoint edge = DeviceBoxRightEdge();
    Drag(Find<PlotUV>("PlotUV"), edge, QPoint(0, edge.y()));
    EXPECT_EQ(m_inspect->Rules().Boxes[0].U, (ColourRange{69, 69}));
    EXPECT_TRUE(RulesProblem(m_inspect->Rules()).empty());
}

TEST_F(TuningWindowRulesTest, DraggingACornerMovesBothRanges)
{
    auto* plot = Find<PlotUV>("PlotUV");
    Drag(plot, PlotUV::HighCorner(103, 129), PlotUV::HighCorner(120, 140));
    EXPECT_EQ(m_inspect->Rules().Boxes[0].U, (ColourRange{69, 120}));
    EXPECT_EQ(m_inspect->Rules().Boxes[0].V, (ColourRange{97, 140}));
}

// The blob (U 80, V 110) fills the stored circle; column 19 beside it, outside,
// reads U 80 and V 0. Shown apart, that dot fades and the blob's dot, drawn
// over any outside pixel of its colour, gets a white ring.
TEST_F(TuningWindowRulesTest, PixelsInsideTheStoredCircleAreShownApart)
{
    auto* plot = Find<PlotUV>("PlotUV");
    // A dot fills its value's cell, left of and below the cell's upper right corner.
    const QPoint outsideDot = PlotUV::HighCorner(80, 0) + QPoint(-1, 0);
    const QPoint blobDot = PlotUV::HighCorner(80, 110) + QPoint(-1, 0);
    const QPoint ring = PlotUV::HighCorner(80, 110);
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
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, PlotUV::HighCorner(100, 75));  // inside box 2 only
    EXPECT_EQ(plot->SelectedBox(), 1);
    EXPECT_EQ(Find<QSpinBox>("TextLumaLow")->value(), 140);

    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, PlotUV::HighCorner(75, 120));  // inside box 1 only
    ASSERT_EQ(plot->SelectedBox(), 0);
    Find<QSpinBox>("TextLumaLow")->setValue(120);
    EXPECT_EQ(m_inspect->Rules().Boxes[0].Luma, (ColourRange{120, 255}));
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    // The high bound cannot go below the low one.
    EXPECT_EQ(Find<QSpinBox>("TextLumaHigh")->minimum(), 120);
}

TEST_F(TuningWindowRulesTest, BoxesAreAddedRemovedAndResetToTheDevice)
{
    Click("CommandAddBox");
    EXPECT_EQ(m_inspect->Rules().Boxes.size(), 3u);
    EXPECT_EQ(Find<QLabel>("LabelBox")->text(), QStringLiteral("Box 3 of 3"));
    for (int i = 3; i < static_cast<int>(MaxColourBoxes); ++i)
        Click("CommandAddBox");
    EXPECT_EQ(m_inspect->Rules().Boxes.size(), MaxColourBoxes);
    EXPECT_FALSE(Find<QPushButton>("CommandAddBox")->isEnabled());

    Click("CommandResetRules");
    EXPECT_EQ(m_inspect->Rules(), DeviceColourRules());
    Click("CommandRemoveBox");
    Click("CommandRemoveBox");
    EXPECT_EQ(m_inspect->Rules().Boxes.size(), 1u);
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
    ASSERT_EQ(m_inspect->Rules().Boxes.size(), 3u);
    EXPECT_EQ(m_inspect->Rules().Boxes[2], (ColourBox{{100, 100}, {80, 80}, {110, 110}}));
    EXPECT_EQ(Find<PlotUV>("PlotUV")->SelectedBox(), 2);
    EXPECT_EQ(Find<QLabel>("LabelBox")->text(), QStringLiteral("Box 3 of 3"));
}

TEST_F(TuningWindowRulesTest, BadRulesFileIsReportedAndTheRulesStay)
{
    DragRightEdgeToU75();
    const ColourRules edited = m_inspect->Rules();
    const auto bad = m_folder.Write("bad.json", {'{', '"', 'r', 'u', 'l', 'e', 's', '"', ':', '5', '}'});
    Click("CommandOpenRules");
    ChooseFile(m_inspect, "DialogOpenRules", bad);
    auto* box = m_inspect->findChild<QMessageBox*>(QStringLiteral("RulesProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("bad.json"))) << box->informativeText().toStdString();
    EXPECT_EQ(m_inspect->Rules(), edited);
    box->close();
}

TEST_F(TuningWindowRulesTest, SavedOpenedAndExportedRulesTrackTheChanges)
{
    EXPECT_FALSE(m_inspect->isWindowModified());
    DragRightEdgeToU75();
    EXPECT_TRUE(m_inspect->isWindowModified());
    EXPECT_TRUE(Find<QLabel>("LabelModified")->text().startsWith(QStringLiteral("Changed")));

    const auto saved = m_folder.Path() / "mine.json";
    Click("CommandSaveRules");
    ChooseFile(m_inspect, "DialogSaveRules", saved);
    const RulesFileResult reread = ReadRulesFile(saved.string());
    ASSERT_TRUE(reread.Rules) << reread.Error;
    EXPECT_EQ(*reread.Rules, m_inspect->Rules());
    EXPECT_FALSE(m_inspect->isWindowModified());
    EXPECT_TRUE(m_inspect->windowTitle().contains(QStringLiteral("mine.json")));

    Click("CommandResetRules");
    EXPECT_TRUE(m_inspect->isWindowModified());
    Click("CommandOpenRules");
    ChooseFile(m_inspect, "DialogOpenRules", saved);
    EXPECT_EQ(m_inspect->Rules().Boxes[0].U, (ColourRange{69, 75}));
    EXPECT_FALSE(m_inspect->isWindowModified());

    const auto header = m_folder.Path() / "rules.h";
    Click("CommandExportHeader");
    ChooseFile(m_inspect, "DialogExportHeader", header);
    EXPECT_NE(ReadText(header).find("KALUN_MATCHES"), std::string::npos);
}

}  // namespace
