/*
 * Reads the collector's worst frames again, runs the detector on them with the given rules and
 * encodes the marked pictures. A failure is kept as text in its thumbnail, so one bad frame does
 * not cost the others.
 */
#include "ReportThumbnails.h"

#include "DetectorRun.h"
#include "FrameLoad.h"

namespace {

Thumbnail Picture(ThumbnailKind kind, const ThumbnailCandidate& candidate, const ColourRules& rules,
                  const PictureEncoder& encoder)
{
    Thumbnail thumbnail{kind, candidate, {}, {}};
    const LoadedFrame loaded = LoadFrameFile(candidate.row.file);
    // The file may have changed or gone since the scan; the thumbnail keeps its candidate, with
    // the error in place of a picture.
    if (!loaded.Ok()) {
        thumbnail.error = loaded.error;
        return thumbnail;
    }
    const DetectorRun run(loaded.frame, rules);
    thumbnail.png = encoder.Png(run.PictureCog());
    if (thumbnail.png.empty())
        thumbnail.error = "the picture could not be encoded";
    return thumbnail;
}

}  // namespace

std::vector<Thumbnail> MakeThumbnails(const ReportCollector& collected, const ColourRules& rules,
                                      const PictureEncoder& encoder, std::stop_token stop)
{
    std::vector<Thumbnail> thumbnails;
    for (int kind = 0; kind < ThumbnailKindCount; ++kind) {
        for (const ThumbnailCandidate& candidate : collected.Worst(static_cast<ThumbnailKind>(kind))) {
            // Asked before each picture, so a stop returns those already made.
            if (stop.stop_requested())
                return thumbnails;
            thumbnails.push_back(Picture(static_cast<ThumbnailKind>(kind), candidate, rules, encoder));
        }
    }
    return thumbnails;
}
