#pragma once

#include "ScanFrames.h"

// The row as the against rules saw the frame: their circle, comparison and
// reason in place of the rules'. A row without them is returned as it is.
ScanRow AgainstRow(const ScanRow& row);
