#pragma once

#include <QPoint>
#include <QStringList>

#include "ColourRules.h"
#include "FrameData.h"

// The inspector's text for frame pixel `pixel`, one line each, from
// ExplainPixel: where it is; its Y, U and V bytes with their file offsets;
// for an odd column, the borrowed luma; the colour it is shown in; and which
// box of `rules` holds it, or for each box the first bound that fails.
QStringList DescribePixel(const FrameData& frame, const ColourRules& rules, QPoint pixel);
