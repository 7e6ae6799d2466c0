#pragma once

#include <QString>

// The frame number one up (step +1) or one down (step -1) from `typed`,
// written as wide as `typed` when it is zero-padded ("009" -> "010",
// "010" -> "009", "10" -> "9", "999" -> "1000"). Text that is not a plain
// decimal number, and "0" stepped down, come back unchanged.
QString StepFrameNumber(const QString& typed, int step);
