#pragma once

#include <QImage>

#include "FrameData.h"

namespace CLI {
class App;
}

// The converted frame, top row first, exactly PixelData's colours; with
// `marks`, the detector's magenta marks on it as PictureCog shows them after Cog.
QImage ConvertedImage(const FrameData& frame, bool marks);

// kalun-frame convert FRAME OUT.png|OUT.ppm [--marks] [--scale N]
void AddConvertCommand(CLI::App& app);
