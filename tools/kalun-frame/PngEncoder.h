#pragma once

#include "ReportThumbnails.h"

// The report's pictures encoded as PNG through QtGui, which the tool already
// writes its pictures with.
class PngEncoder : public PictureEncoder {
public:
    std::vector<std::uint8_t> Png(const PictureSurface& picture) const override;
};
