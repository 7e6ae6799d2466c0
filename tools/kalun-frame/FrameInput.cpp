/*
 * Loads a frame file, describes its length, and replays on the frame what the window does.
 * LoadFrame gives the frame together with the file's size, and DetectorRun takes such a frame,
 * converts it and runs the detector once in its constructor, so its results are ready as soon as
 * it exists.
 */
#include "FrameInput.h"

#include "ApiBitmap.h"
#include "ConvertFrame.h"
#include "FrameFile.h"
#include "PixelQuad.h"
#include "ToolError.h"

namespace {

FrameLength LengthOf(std::uintmax_t fileBytes)
{
    // One byte below FrameBytes is already short and one above is long; an empty file counts as
    // short.
    if (fileBytes < FrameBytes)
        return FrameLength::Short;
    return fileBytes == FrameBytes ? FrameLength::Complete : FrameLength::Long;
}

}  // namespace

LoadedFrame LoadFrame(const std::string& path)
{
    LoadedFrame loaded;
    const FrameReadResult read = ReadFrame(path, loaded.frame);
    if (!read.ok)
        throw ToolError("cannot read frame " + read.error);
    // A pipe or a device has no length: only the bytes read are known.
    loaded.fileBytes = read.fileBytes.value_or(read.bytesRead);
    loaded.length = LengthOf(loaded.fileBytes);
    return loaded;
}

std::string ByteCount(std::uintmax_t bytes)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

const char* FrameLengthName(FrameLength length)
{
    switch (length) {
    case FrameLength::Short:
        return "short";
    case FrameLength::Long:
        return "long";
    // Complete leaves the switch and meets the final return, which also gives any other value a
    // name.
    case FrameLength::Complete:
        break;
    }
    return "complete";
}

Circle StoredCircle(const FrameData& frame)
{
    return Circle{frame[CircleXOffset], frame[CircleYOffset], frame[CircleROffset]};
}

DetectorRun::DetectorRun(const FrameData& frame) : m_stored(StoredCircle(frame))
{
    // As Load does: the converted frame goes onto the picture, then Cog marks it.
    PixelData pixels;
    ConvertFrame(frame, pixels);
    // The picture must be filled before FindCog, which draws its marks onto it.
    SetPictureBits(m_pictureCog, pixels);
    m_detector.FindCog(frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight), m_result.X, m_result.Y, m_result.R, m_pictureCog,
                       m_pictureSumX, m_pictureSumY);
}
