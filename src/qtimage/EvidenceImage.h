#pragma once

#include <QImage>
#include <QRect>

#include "DetectorRun.h"

// Layout of the evidence picture before enlargement: the window's pictures
// after Cog on a grey ground, PictureCog top left, the row plot PictureSumY
// beside it, the column plot PictureSumX below it and under all three the
// six numbers, the stored circle's X, Y, R in its colour and CogX, CogY, CogR
// in the detector's.
inline constexpr int EvidenceGap = 2;
inline constexpr int EvidenceLinePitch = 9;
inline constexpr int EvidenceTextLines = 3;
inline constexpr QRect EvidenceFrameArea{EvidenceGap, EvidenceGap, FrameWidth, FrameHeight};
inline constexpr QRect EvidenceRowPlotArea{2 * EvidenceGap + FrameWidth, EvidenceGap, RowPlotWidth, RowPlotHeight};
inline constexpr QRect EvidenceColumnPlotArea{EvidenceGap, 2 * EvidenceGap + FrameHeight, ColumnPlotWidth,
                                             ColumnPlotHeight};
inline constexpr QRect EvidenceTextArea{EvidenceGap, 3 * EvidenceGap + FrameHeight + ColumnPlotHeight,
                                       FrameWidth + EvidenceGap + RowPlotWidth,
                                       EvidenceTextLines * EvidenceLinePitch + EvidenceGap};
inline constexpr int EvidenceWidth = 3 * EvidenceGap + FrameWidth + RowPlotWidth;
inline constexpr int EvidenceHeight = EvidenceTextArea.bottom() + 1 + EvidenceGap;

inline constexpr QRgb EvidenceGround = 0xFFC8C8C8;
inline constexpr QRgb StoredCircleColour = 0xFF0060FF;    // blue
inline constexpr QRgb DetectedCircleColour = 0xFFFF8000;  // orange

// The evidence picture of `run`, every pixel enlarged to a scale x scale block
// without smoothing; the two circles are drawn as outlines afterwards, at the
// enlarged size, and only inside the frame's area.
QImage EvidenceImage(const DetectorRun& run, int scale);
