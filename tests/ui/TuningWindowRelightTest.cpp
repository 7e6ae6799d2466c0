/*
 * Checks the tuning window's re-light controls against results the tests work out themselves. The
 * fixture loads one frame and opens the window, and SetLight then sets the two spin boxes. The
 * tests put their own copy of the frame through RelightFrame and, for the rules, through a
 * FrameJudge. The window's overlays, text and inspector must agree with that, and a reset must
 * bring the recorded picture back.
 */
#include <QDoubleSpinBox>

#include "FrameJudge.h"
#include "LightChange.h"
#include "TuningWindowFixture.h"

namespace {

// The lit blob loaded, the window open, and the large view's light at hand.
class TuningWindowRelightTest : public TuningWindowTest {
protected:
    TuningWindowRelightTest()
    {
        WriteFrame(1, LitBlobFrame());
        Load(1);
        OpenTuning();
    }

    // Read results only after both values are set, since between the two calls the new gain stands
    // with the old tint. QDoubleSpinBox rounds to its decimals, so a light with more digits than
    // it keeps would differ from the one given to RelightFrame.
    void SetLight(LightChange light)
    {
        Find<QDoubleSpinBox>("SpinRelightGain")->setValue(light.gain);
        Find<QDoubleSpinBox>("SpinRelightTint")->setValue(light.tint);
    }

    QImage ShownPicture() { return Find<PictureZoom>("PictureZoom")->grab().toImage(); }
};

TEST_F(TuningWindowRelightTest, RelightingChangesThePictureAndAsRecordedRestoresItExactly)
{
    const QImage recorded = ShownPicture();
    EXPECT_EQ(Text("TextRelight"), QStringLiteral("as recorded"));

    SetLight({0.5, -0.1});
    EXPECT_NE(ShownPicture(), recorded);
    EXPECT_TRUE(Text("TextRelight").startsWith(QStringLiteral("re-lit at gain 0.5, tint -0.1: these rules find")))
        << Text("TextRelight").toStdString();
    // The frame shown and the main window's result stay as recorded.
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("25"));

    Click("CommandRelightReset");
    EXPECT_EQ(Find<QDoubleSpinBox>("SpinRelightGain")->value(), 1);
    EXPECT_EQ(Find<QDoubleSpinBox>("SpinRelightTint")->value(), 0);
    EXPECT_EQ(ShownPicture(), recorded);
    EXPECT_EQ(Text("TextRelight"), QStringLiteral("as recorded"));
}

// The evidence over the re-lit view is the detector's own result on the
// frame re-lit by RelightFrame, under each light and after the rules change.
TEST_F(TuningWindowRelightTest, EvidenceIsTheDetectorsResultOnTheRelitFrame)
{
    // A copy rather than a reference, so that it still holds the recorded matches after the light
    // changes.
    const std::vector<std::uint8_t> recordedMatches = Find<PictureZoom>("PictureZoom")->Overlays().matched;
    bool anyLightChangedTheMatches = false;
    for (const LightChange light : {LightChange{0.5, -0.1}, LightChange{0.3, 0}, LightChange{2.5, 0.4}}) {
        for (bool editedRules : {false, true}) {
            // The loop does not remove this box itself, so the judge below takes the window's
            // current rules on each pass instead of assuming a number of boxes.
            if (editedRules)
                Click("CommandAddBox");
            SetLight(light);
            // RelightFrame changes the frame in place, so each pass starts from a fresh one;
            // otherwise the lights would add up.
            FrameData relit = LitBlobFrame();
            RelightFrame(relit, light);
            FrameJudge judge(m_tuning->Rules(), DefaultTolerance);
            const RulesOutcome outcome = judge.Judge(relit);
            const ZoomOverlays& shown = Find<PictureZoom>("PictureZoom")->Overlays();
            EXPECT_EQ(shown.matched, judge.Result().Matched) << light.gain << " " << editedRules;
            EXPECT_EQ(shown.detected.x, outcome.cog.X);
            EXPECT_EQ(shown.detected.y, outcome.cog.Y);
            EXPECT_EQ(shown.detected.r, outcome.cog.R);
            EXPECT_EQ(shown.stored.r, 5);
            const QString verdict = QString::fromStdString(std::string(VerdictName(outcome.comparison.verdict)));
            EXPECT_TRUE(Text("TextRelight")
                            .endsWith(QStringLiteral("these rules find %1, %2, %3; stored 25, 34, 5: %4")
                                          .arg(outcome.cog.X)
                                          .arg(outcome.cog.Y)
                                          .arg(outcome.cog.R)
                                          .arg(verdict)))
                << Text("TextRelight").toStdString();
            // Without this, the test would also pass if no light had any effect on the matches.
            anyLightChangedTheMatches |= shown.matched != recordedMatches;
        }
        Click("CommandRelightReset");
    }
    EXPECT_TRUE(anyLightChangedTheMatches);
}

// While re-lit, the inspector reads the re-lit bytes and says so.
TEST_F(TuningWindowRelightTest, InspectorReadsTheRelitBytes)
{
    const LightChange light{0.5, 0.2};
    SetLight(light);
    FrameData relit = LitBlobFrame();
    RelightFrame(relit, light);
    auto* zoom = Find<PictureZoom>("PictureZoom");
    Hover(zoom, QPoint(22 * zoom->Zoom() + 1, 31 * zoom->Zoom() + 1));
    const QString text = Inspector();
    EXPECT_TRUE(text.startsWith(QStringLiteral("x 22, y 31 (re-lit)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Y %1 at offset").arg(relit[LumaOffset(22, 31)]))) << text.toStdString();
    // Makes sure the light really alters this byte; if it did not, the check above would also pass
    // on the recorded frame.
    EXPECT_NE(relit[LumaOffset(22, 31)], LitBlobFrame()[LumaOffset(22, 31)]);
}

}  // namespace
