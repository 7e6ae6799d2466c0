#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScanVerdict.h"

struct ScanRow;

// The frames with the largest centre error, at most this many.
inline constexpr std::size_t WorstFrameCount = 5;

struct WorstFrame {
    std::string file;
    double centreDistance = 0;
};

// What a scan came to.
struct ScanSummary {
    int frames = 0;  // rows, errors included
    int errors = 0;  // frames that could not be read
    std::array<int, VerdictCount> verdicts{};
    // Frames the detector reported 0, 0, 0 for, by reason; one frame can fail
    // both the shape check and the radius.
    int noBusyRun = 0;
    int shapeCheck = 0;
    int radiusTooSmall = 0;
    // Over the frames where both have a circle (agree and differ).
    std::optional<double> medianCentreError;
    std::optional<double> worstCentreError;
    std::vector<WorstFrame> worstFrames;  // worst first; ties keep scan order

    // Counts one frame in (`sign` 1) or out again (-1): the frame, and its
    // verdict and failed checks when it was read, else it as an error. Every
    // tally counts through this; the centre errors are each tally's own.
    void CountFrame(bool readable, Verdict verdict, const FailedChecks& failed, int sign);

    int Readable() const { return frames - errors; }
    int Count(Verdict verdict) const { return verdicts[static_cast<std::size_t>(verdict)]; }
    // (agree + both empty) / readable frames; none when nothing was read.
    std::optional<double> AgreementRate() const;
};

// Puts a frame that comes after those in `worst` (worst first, at most
// WorstFrameCount) in its place there, if it is among the worst.
void AddToWorstFrames(std::vector<WorstFrame>& worst, const std::string& file, double distance);

// Sets the median and worst centre errors of `summary` from the counts of
// the squared centre distances of its `measured` frames.
void SetCentreErrors(const std::map<int, std::int64_t>& squaredCounts, std::int64_t measured, ScanSummary& summary);

// Adds up rows into a summary in constant memory: centre distances between
// whole-pixel centres are square roots of whole numbers, so a count per
// squared distance gives the exact median and holds at most a few thousand
// entries, and only the worst few frames are kept.
class ScanTally {
public:
    void Add(const ScanRow& row);
    ScanSummary Summary() const;

private:
    void AddDistance(const ScanRow& row, double distance);

    ScanSummary m_summary;
    std::map<int, std::int64_t> m_squaredDistances;
    std::int64_t m_measured = 0;
};
