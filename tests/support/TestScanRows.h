#pragma once

#include <cstdint>
#include <string>

#include "ScanFrames.h"

namespace testframes {

// A row of `file` whose detected centre lies (dx, dy) from the stored circle
// (40, 30, 8), radius equal, compared with the default tolerance.
inline ScanRow MeasuredRow(const std::string& file, int dx, int dy)
{
    ScanRow row;
    row.file = file;
    row.stored = Circle{40, 30, 8};
    row.cog = Circle{static_cast<std::uint8_t>(40 + dx), static_cast<std::uint8_t>(30 + dy), 8};
    row.comparison = Compare(row.stored, row.cog, DefaultTolerance);
    return row;
}

}  // namespace testframes
