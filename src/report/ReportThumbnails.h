#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "PictureSurface.h"
#include "ReportCollector.h"

// Encodes a picture as PNG. The report library draws with the standard
// library alone; the caller brings the encoder (Qt's, in the tool).
class PictureEncoder {
public:
    virtual ~PictureEncoder() = default;
    // The picture's persistent image as PNG bytes; empty when it cannot be encoded.
    virtual std::vector<std::uint8_t> Png(const PictureSurface& picture) const = 0;
};

// A picture of one frame for the report: the converted frame with the
// detector's marks for the rules, 96 x 72, as PNG.
struct Thumbnail {
    ThumbnailKind kind = ThumbnailKind::Differ;
    ThumbnailCandidate candidate;
    std::vector<std::uint8_t> png;  // empty when the frame could not be read again
    std::string error;
};

// The pictures of the worst frames of each kind, at most ThumbnailsPerKind
// each, in the order of the kinds and worst first. Each frame is read again
// (only these few), so the scan keeps no frame. A stop request ends early.
std::vector<Thumbnail> MakeThumbnails(const ReportCollector& collected, const ColourRules& rules,
                                      const PictureEncoder& encoder, std::stop_token stop = {});
