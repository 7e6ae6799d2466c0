#pragma once

#include <QWidget>

#include "Cog06.h"
#include "CogResult.h"

class FrameShown;
class QLabel;
class QLineEdit;
class QtPictureSurface;
class RulesEditing;

// What the detector makes of the frame shown: with the rules being edited,
// its marks and counts drawn as the main window draws them, and its result
// beside the device rules' and the stored circle, with the reason when it
// finds nothing. It follows every change of the frame and of the rules.
class ResultPanel : public QWidget {
    Q_OBJECT

public:
    ResultPanel(const FrameShown& frame, const RulesEditing& editing, QWidget* parent = nullptr);

    // The detector's result with the rules being edited, for the frame shown.
    const CogResult& Result() const { return m_detector.Result(); }

Q_SIGNALS:
    // Result() changed.
    void ResultChanged();

private:
    QLayout* CreatePictures();
    QLayout* CreateResultGrid();
    QLayout* CreateReasons();
    void Frame_Changed();
    void RerunDetector();

    const FrameShown& m_frame;
    const RulesEditing& m_editing;
    Cog06 m_detector;
    QtPictureSurface* m_pictureCog = nullptr;
    QtPictureSurface* m_pictureSumX = nullptr;
    QtPictureSurface* m_pictureSumY = nullptr;
    // Rows: these rules, the device rules, the stored circle; columns: X, Y, R.
    QLineEdit* m_circleFields[3][3] = {};
    QLabel* m_textReason = nullptr;
    QLabel* m_textDeviceReason = nullptr;
};
