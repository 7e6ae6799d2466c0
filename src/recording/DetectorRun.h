#pragma once

#include <cstdint>
#include <vector>

#include "Circle.h"
#include "Cog06.h"
#include "CogPlots.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "PictureSurface.h"
#include "PixelQuad.h"

// Cog on a loaded frame, as the viewer and the tuning window both do it:
// `pixels` (the frame as ConvertFrame gave it) goes onto pictureCog, then
// `detector` marks its matches there and redraws both count plots. Returns
// CogX, CogY, CogR; the detector keeps the rest of its result.
Circle FindCogOnPicture(Cog06& detector, const FrameData& frame, const PixelData& pixels, PictureSurface& pictureCog,
                        PictureSurface& pictureSumX, PictureSurface& pictureSumY);

// What the window holds after Load and Cog on one frame: PictureCog shows the
// converted frame with the detector's marks, PictureSumX and PictureSumY the
// count plots, and the detector's counts and runs stay readable.
class DetectorRun {
public:
    explicit DetectorRun(const FrameData& frame, const ColourRules& rules = DeviceColourRules());

    DetectorRun(const DetectorRun&) = delete;
    DetectorRun& operator=(const DetectorRun&) = delete;

    Circle Stored() const { return m_stored; }
    // CogX, CogY, CogR; 0, 0, 0 when no acceptable blob was found.
    Circle Result() const { return m_result; }
    const Cog06& Detector() const { return m_detector; }
    const std::vector<std::int32_t>& SumX() const { return m_detector.SumX(); }
    const std::vector<std::int32_t>& SumY() const { return m_detector.SumY(); }

    const PictureSurface& PictureCog() const { return m_pictureCog; }
    const PictureSurface& PictureSumX() const { return m_pictureSumX; }
    const PictureSurface& PictureSumY() const { return m_pictureSumY; }

private:
    PictureSurface m_pictureCog{FrameWidth, FrameHeight};
    PictureSurface m_pictureSumX{ColumnPlotWidth, ColumnPlotHeight};
    PictureSurface m_pictureSumY{RowPlotWidth, RowPlotHeight};
    Cog06 m_detector;
    Circle m_stored;
    Circle m_result;
};
