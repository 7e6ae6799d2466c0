#pragma once

#include <optional>

#include <QByteArray>
#include <QPoint>
#include <QWidget>

#include "ColourRules.h"
#include "PictureZoom.h"

struct CogResult;
class FrameShown;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class RelitView;
class RulesEditing;

// The frame shown seen large, with the detector's evidence drawn over it,
// above the inspector's account of one pixel: its bytes and why the rules
// being edited take it or not. A rectangle dragged on the large view is
// offered as a new box. The view can show the frame under other light, with
// what the rules find there (RelitView).
class InspectorPanel : public QWidget {
    Q_OBJECT

public:
    InspectorPanel(const FrameShown& frame, const RulesEditing& editing, QWidget* parent = nullptr);

    // The evidence of the detector's latest run on the frame shown.
    void ShowResult(const CogResult& result);

    // The split between the large view and the inspector, as the person left it.
    QByteArray SaveState() const;
    void RestoreState(const QByteArray& state);

    // The large view's light.
    RelitView* Relit() const { return m_relit; }
    // Puts `widget` to the right of the inspector's account, under the light.
    void AddBesideInspector(QWidget* widget);

Q_SIGNALS:
    // The box that holds every pixel of a rectangle the person dragged.
    void BoxPicked(const ColourBox& box);

private:
    QWidget* CreateChecks();
    void Picture_Changed();
    const FrameData& FrameInView() const;
    void ShowOverlays();
    void ShowInspector();
    void PictureZoom_PixelHovered(QPoint pixel);
    void PictureZoom_PixelClicked(QPoint pixel);
    void PictureZoom_RectanglePicked(QRect pixels);

    const FrameShown& m_frame;
    const RulesEditing& m_editing;
    ZoomOverlays m_evidence;   // what the detector found, whatever the check boxes show
    bool m_runsFound = false;  // the detector classified the frame and found a busy run
    std::optional<QPoint> m_keptPixel;
    std::optional<QPoint> m_hoveredPixel;
    RelitView* m_relit = nullptr;
    QSplitter* m_splitter = nullptr;
    PictureZoom* m_pictureZoom = nullptr;
    QCheckBox* m_checkMatched = nullptr;
    QCheckBox* m_checkStored = nullptr;
    QCheckBox* m_checkDetected = nullptr;
    QCheckBox* m_checkRuns = nullptr;
    QLabel* m_labelZoom = nullptr;
    QPlainTextEdit* m_textInspector = nullptr;
    QHBoxLayout* m_inspectorRow = nullptr;
};
