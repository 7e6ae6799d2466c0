#include <QAction>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QSpinBox>
#include <QToolTip>

#include "LightGrid.h"
#include "LightMapView.h"
#include "TuningWindowFixture.h"

namespace {

constexpr int MapFrames = 8;
// The default grid's middle cell is the recording's own light.
constexpr std::size_t OwnLightCell = 6;

// Frames the device rules find, the window open on them, and its light map.
class TuningWindowLightMapTest : public TuningWindowTest {
protected:
    // With `followFirst` the main window follows its folder before "Inspect
    // and tune" opens, so the window's list starts empty.
    explicit TuningWindowLightMapTest(bool followFirst = false)
    {
        for (int number = 1; number <= MapFrames; ++number)
            WriteFrame(number, LitBlobFrame());
        Load(1);
        if (followFirst)
            m_form.findChild<QAction*>(QStringLiteral("ActionFollow"))->trigger();
        OpenTuning();
    }

    LightMapView* Map() { return Find<LightMapView>("PlotLightMap"); }

    // Waits for a whole map (every frame judged) whose agreement at the
    // recording's own light is `own`.
    bool WaitForWholeMap(double own)
    {
        return QTest::qWaitFor(
            [&] {
                const auto& map = Map()->Map();
                return map && map->frames == MapFrames && map->Agreement(0, OwnLightCell, OwnLightCell) == own &&
                       !Find<QPushButton>("CommandCancelLightMap")->isEnabled();
            },
            BackgroundTimeoutMs);
    }
};

TEST_F(TuningWindowLightMapTest, FillsOnceTheRecordingIsListedAndAClickRelightsTheLargeView)
{
    ASSERT_TRUE(WaitForWholeMap(1));
    EXPECT_EQ(Text("TextLightMap"), QStringLiteral("100.0% at its own light, 8 frames"));
    EXPECT_EQ(Map()->Map()->grid, LightGrid{});

    const LightChange cell = GridLight(LightGrid{}, 2, 10);
    QTest::mouseClick(Map(), Qt::LeftButton, Qt::NoModifier, Map()->CellCentre(2, 10));
    EXPECT_NEAR(Find<QDoubleSpinBox>("SpinRelightGain")->value(), cell.gain, 0.005);
    EXPECT_NEAR(Find<QDoubleSpinBox>("SpinRelightTint")->value(), cell.tint, 0.005);
    EXPECT_TRUE(Text("TextRelight").startsWith(QStringLiteral("re-lit at gain"))) << Text("TextRelight").toStdString();

    QTest::mouseClick(Map(), Qt::LeftButton, Qt::NoModifier, Map()->CellCentre(OwnLightCell, OwnLightCell));
    EXPECT_EQ(Text("TextRelight"), QStringLiteral("as recorded"));
}

// Resting on a cell tells its light and its figure, over what the map shows.
TEST_F(TuningWindowLightMapTest, ACellsTooltipGivesItsLightAndAgreement)
{
    ASSERT_TRUE(WaitForWholeMap(1));
    const QPoint own = Map()->CellCentre(OwnLightCell, OwnLightCell);
    QHelpEvent help(QEvent::ToolTip, own, Map()->mapToGlobal(own));
    QCoreApplication::sendEvent(Map(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("gain 1, tint 0: 100.0%\n") + Map()->toolTip());
}

// Edits in a row are mapped once they stop, the last one counting; rules
// that find nothing agree nowhere on frames that hold a circle.
TEST_F(TuningWindowLightMapTest, IsMappedAgainWhenTheRulesChange)
{
    ASSERT_TRUE(WaitForWholeMap(1));
    auto* lumaLow = Find<QSpinBox>("TextLumaLow");
    lumaLow->setValue(200);
    lumaLow->setValue(255);
    EXPECT_TRUE(WaitForWholeMap(0));
}

// Cancel stops the request waiting for the edits to settle, and the map
// shown stays.
TEST_F(TuningWindowLightMapTest, CancelKeepsTheMapShown)
{
    ASSERT_TRUE(WaitForWholeMap(1));
    Find<QSpinBox>("TextLumaLow")->setValue(255);
    Click("CommandCancelLightMap");
    EXPECT_EQ(Text("TextLightMap"), QStringLiteral("Map cancelled"));
    QTest::qWait(1000);
    EXPECT_EQ(Map()->Map()->Agreement(0, OwnLightCell, OwnLightCell), 1);
    EXPECT_EQ(Text("TextLightMap"), QStringLiteral("Map cancelled"));
}

class TuningWindowFollowedLightMapTest : public TuningWindowLightMapTest {
protected:
    TuningWindowFollowedLightMapTest() : TuningWindowLightMapTest(true) {}
};

// The followed rows arrive once the frames already there have stayed the
// same for a second, long after the empty list asked for its map: the map
// waits for them and is then made of them.
TEST_F(TuningWindowFollowedLightMapTest, IsMadeOnceTheFollowedRowsArrive)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("TextLightMap") == QStringLiteral("No frames to map"); },
                                BackgroundTimeoutMs));
    EXPECT_TRUE(WaitForWholeMap(1)) << Text("TextLightMap").toStdString();
    EXPECT_EQ(Text("TextLightMap"), QStringLiteral("100.0% at its own light, 8 frames"));
}

// A followed recording that has doubled is mapped again, from a sample of
// the frames it has now.
TEST_F(TuningWindowFollowedLightMapTest, IsMadeAgainOnceTheFollowedRecordingHasDoubled)
{
    ASSERT_TRUE(WaitForWholeMap(1));
    for (int number = MapFrames + 1; number <= 2 * MapFrames; ++number)
        WriteFrame(number, LitBlobFrame());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Text("TextLightMap") == QStringLiteral("100.0% at its own light, 16 frames"); },
                        BackgroundTimeoutMs))
        << Text("TextLightMap").toStdString();
}

}  // namespace
