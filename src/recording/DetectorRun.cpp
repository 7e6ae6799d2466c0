/*
 * Runs the detector once during construction, so the accessors only read finished results. The
 * stored circle comes from the frame itself and does not depend on the detector's rules.
 */
#include "DetectorRun.h"

#include "ApiBitmap.h"
#include "ConvertFrame.h"

DetectorRun::DetectorRun(const FrameData& frame, const ColourRules& rules)
    : m_detector(rules), m_stored(StoredCircle(frame))
{
    PixelData pixels;
    ConvertFrame(frame, pixels);
    m_result = FindCogOnPicture(m_detector, frame, pixels, m_pictureCog, m_pictureSumX, m_pictureSumY);
}

Circle FindCogOnPicture(Cog06& detector, const FrameData& frame, const PixelData& pixels, PictureSurface& pictureCog,
                        PictureSurface& pictureSumX, PictureSurface& pictureSumY)
{
    // Must come before FindCog: copying the pixels in afterwards would overwrite the detector's
    // marks.
    SetPictureBits(pictureCog, pixels);
    Circle found;
    detector.FindCog(frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight), found.X,
                     found.Y, found.R, pictureCog, pictureSumX, pictureSumY);
    return found;
}
