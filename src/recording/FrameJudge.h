#pragma once

#include <string>

#include "Circle.h"
#include "CogResult.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "FrameLoad.h"
#include "ScanVerdict.h"

// What the detector made of one frame under one set of rules.
struct RulesOutcome {
    Circle cog;  // CogX, CogY, CogR
    Comparison comparison;
    FailedChecks failed;
    std::string reason;
};

// A frame file as the judge read it, and its outcome when it could be read.
struct JudgedFile {
    // Loads the file straight into `loaded`: the frame is neither cleared nor copied first.
    explicit JudgedFile(const std::string& path) : loaded(LoadFrameFile(path)) {}

    LoadedFrame loaded;
    RulesOutcome outcome;  // meaningful only when loaded.Ok()
};

// Runs the detector on a frame and compares its circle with the one stored in
// the frame's trailer, for every place that asks how the detector does on a
// frame (the scan, the fit's gathering, the window's Cog). It keeps the
// detector's tables and counts between frames, so each thread has its own.
class FrameJudge {
public:
    // Judges by `rules` (valid); circles within `tolerance` pixels agree.
    FrameJudge(const ColourRules& rules, double tolerance);

    // The detector's outcome on `frame` beside the frame's stored circle.
    RulesOutcome Judge(const FrameData& frame);

    // Loads the frame file at `path` (LoadFrameFile) and judges it when it could be read.
    JudgedFile JudgeFile(const std::string& path);

    // The detector's whole result (counts, runs, matches) for the last frame judged.
    const CogResult& Result() const { return m_result; }
    const ColourRules& Rules() const { return m_rules; }

private:
    ColourRules m_rules;
    ColourTables m_tables;
    double m_tolerance;
    CogResult m_result;
};

// The detector's reported circle: CogX, CogY, CogR.
Circle CogCircle(const CogResult& result);

// Whether the detector's result counts as agreement with the stored circle.
bool AgreesWithStored(Circle stored, const CogResult& result, double tolerance);
