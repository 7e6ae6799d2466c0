#include "DetectorRun.h"

#include "ApiBitmap.h"
#include "ConvertFrame.h"
#include "PixelQuad.h"

DetectorRun::DetectorRun(const FrameData& frame, const ColourRules& rules)
    : m_detector(rules), m_stored(StoredCircle(frame))
{
    // As Load does: the converted frame goes onto the picture, then Cog marks it.
    PixelData pixels;
    ConvertFrame(frame, pixels);
    SetPictureBits(m_pictureCog, pixels);
    m_detector.FindCog(frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight),
                       m_result.X, m_result.Y, m_result.R, m_pictureCog, m_pictureSumX, m_pictureSumY);
}
