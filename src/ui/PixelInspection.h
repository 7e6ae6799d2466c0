#pragma once

#include <QPoint>
#include <QStringList>

#include "ColourRules.h"
#include "FrameData.h"

// What the inspector says about frame pixel `pixel`, one line each: where it
// is; its Y, U and V bytes with their file offsets (U being the chroma byte
// at a row offset divisible by 4); for an odd column, the even neighbour's
// luma the detector reads instead of its own; the colour it is shown in; and
// which box of `rules` holds it, or for each box the first bound that fails.
QStringList DescribePixel(const FrameData& frame, const ColourRules& rules, QPoint pixel);
