#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

#include "FrameData.h"
#include "FrameJudge.h"
#include "LightChange.h"
#include "PixelQuad.h"

class FrameShown;
class QBoxLayout;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class RulesEditing;

// The large view's light: a gain and a tint to see the frame shown as under
// other light, and what the rules being edited find there. The frame shown
// is re-lit on a copy (RelightFrame) and judged against its stored circle
// (FrameJudge) whenever the light, the frame or the rules change; the frame
// shown itself is never touched.
class RelitView : public QWidget {
    Q_OBJECT

public:
    RelitView(const FrameShown& frame, const RulesEditing& editing, QWidget* parent = nullptr);

    // Whether the light differs from the light the frame was recorded under.
    bool Relit() const { return m_light != LightChange{}; }
    LightChange Light() const { return m_light; }
    // Sets both spin boxes to `light`, in one change.
    void SetLight(LightChange light);
    // While re-lit: the frame shown re-lit, its picture (top row first), and
    // the detector's result on it, none while the rules are not valid.
    const FrameData& Frame() const { return m_relit; }
    const QImage& Picture() const { return m_picture; }
    const CogResult* Result() const { return m_judged ? &m_judge->Result() : nullptr; }

Q_SIGNALS:
    // The light or the frame shown changed: the picture to show is another.
    void PictureChanged();
    // While re-lit, the rules changed and were judged again.
    void ResultChanged();

private:
    QDoubleSpinBox* AddSpin(QBoxLayout* row, const char* name, const QString& label, double low, double high,
                            double start);
    void Light_Changed();
    void CommandRelightReset_Click();
    void Relight();
    void Rules_Changed();
    void Judge();
    QString Caption() const;

    const FrameShown& m_frame;
    const RulesEditing& m_editing;
    LightChange m_light;
    FrameData m_relit{};
    PixelData m_pixels{};
    QImage m_picture;
    std::optional<FrameJudge> m_judge;  // for the rules last judged by
    RulesOutcome m_outcome;
    bool m_judged = false;  // m_outcome and the judge's result are of the frame re-lit now
    QDoubleSpinBox* m_spinRelightGain = nullptr;
    QDoubleSpinBox* m_spinRelightTint = nullptr;
    QPushButton* m_commandRelightReset = nullptr;
    QLineEdit* m_textRelight = nullptr;
};
