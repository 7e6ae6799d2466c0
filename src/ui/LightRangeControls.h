#pragma once

#include <optional>

#include <QObject>

#include "LightChange.h"

class QBoxLayout;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;

// The light a fit must hold under, beside Fit: a check box and the range's
// gains and tints, editable only while the box is checked. Unchecked, the
// fit is for the frames' own light only.
class LightRangeControls : public QObject {
    Q_OBJECT

public:
    // Adds the check box to `check` and the spin boxes, gains over tints, to
    // `range`; the layouts' widget becomes their parent.
    LightRangeControls(QBoxLayout* check, QGridLayout* range);

    // The range as the person set it, while checked; it may still be one
    // LightRangeProblem refuses.
    std::optional<LightRange> Range() const;

private:
    QDoubleSpinBox* AddSpin(QGridLayout* range, int row, int column, const char* name, const char* labelName,
                            const QString& label);
    void CheckLightRange_Toggled(bool checked);

    QCheckBox* m_checkLightRange = nullptr;
    QDoubleSpinBox* m_spinGainLow = nullptr;
    QDoubleSpinBox* m_spinGainHigh = nullptr;
    QDoubleSpinBox* m_spinTintLow = nullptr;
    QDoubleSpinBox* m_spinTintHigh = nullptr;
};
