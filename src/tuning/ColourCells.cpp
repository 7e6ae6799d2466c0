#include "ColourCells.h"

namespace {

// The byte values of cells first..last on an axis whose cells span 2^shift values.
ColourRange CellRange(int first, int last, int shift)
{
    return ColourRange{static_cast<std::uint8_t>(first << shift), static_cast<std::uint8_t>(((last + 1) << shift) - 1)};
}

}  // namespace

ColourBox ToColourBox(const CellBox& box)
{
    return ColourBox{CellRange(box.low[LumaAxis], box.high[LumaAxis], LumaCellShift),
                     CellRange(box.low[UAxis], box.high[UAxis], ChromaCellShift),
                     CellRange(box.low[VAxis], box.high[VAxis], ChromaCellShift)};
}
