#include "ScanFrames.h"

#include "Cog06.h"
#include "PictureSurface.h"
#include "ToolError.h"

namespace {

// The detector, kept from frame to frame, with pictures of no area: a scan
// wants only the numbers, and FindCog's result never depends on what it draws
// (points outside a picture are dropped), so marking and plotting cost nothing.
class FrameScanner {
public:
    ScanRow Scan(const FrameSource& source, double tolerance);

private:
    static std::string LengthNote(const LoadedFrame& loaded);

    Cog06 m_detector;
    PictureSurface m_pictureCog{0, 0};
    PictureSurface m_pictureSumX{0, 0};
    PictureSurface m_pictureSumY{0, 0};
};

ScanRow FrameScanner::Scan(const FrameSource& source, double tolerance)
{
    ScanRow row;
    row.file = source.path;
    row.error = source.error;
    if (!row.Readable())
        return row;
    LoadedFrame loaded;
    try {
        loaded = LoadFrame(source.path);
    } catch (const ToolError& error) {
        row.error = error.what();
        return row;
    }
    row.stored = StoredCircle(loaded.frame);
    m_detector.FindCog(loaded.frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight),
                       row.cog.X, row.cog.Y, row.cog.R, m_pictureCog, m_pictureSumX, m_pictureSumY);
    row.comparison = Compare(row.stored, row.cog, tolerance);
    if (row.cog.R == 0)
        row.rejection = ExplainRejection(m_detector);
    row.note = LengthNote(loaded);
    return row;
}

std::string FrameScanner::LengthNote(const LoadedFrame& loaded)
{
    const std::string bytes = ByteCount(loaded.fileBytes);
    if (loaded.length == FrameLength::Short)
        return "short file (" + bytes + "): the missing bytes read as 0";
    if (loaded.length == FrameLength::Long)
        return "long file (" + bytes + "): only the first " + std::to_string(FrameBytes) + " read";
    return {};
}

}  // namespace

ScanSummary ScanFrames(const std::vector<FrameSource>& sources, const ScanOptions& options, ScanSink& sink)
{
    FrameScanner scanner;
    ScanTally tally;
    for (const FrameSource& source : sources) {
        const ScanRow row = scanner.Scan(source, options.tolerance);
        tally.Add(row);
        sink.Row(row);
    }
    return tally.Summary();
}
