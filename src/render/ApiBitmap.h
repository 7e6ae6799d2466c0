#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PictureSurface.h"
#include "PixelQuad.h"

// Block transfer between a flat bottom-up pixel array (array row 0 is the bottom
// line of the drawing area) and a picture's persistent image. The picture's
// size, not the array's, fixes how much is moved.

// Replaces the whole persistent image with `pixels` (Reserved ignored) and
// repaints. 0 on success; -1 when `pixels` holds fewer than width x height
// records, in which case the image is left as it was.
std::int32_t SetPictureBits(PictureSurface& surface, std::span<const PixelQuad> pixels);

// Resizes `pixels` to width x height records and fills them from the persistent
// image, in the layout SetPictureBits takes, Reserved 0. Returns the count.
std::int32_t GetPictureBits(const PictureSurface& surface, std::vector<PixelQuad>& pixels);
