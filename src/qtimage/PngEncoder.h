#pragma once

#include "ReportThumbnails.h"

// The report's pictures encoded as PNG through QtGui, for the tool and the
// window alike.
class PngEncoder : public PictureEncoder {
public:
    std::vector<std::uint8_t> Png(const PictureSurface& picture) const override;
};
