/*
 * Formats the outcome of a rules fit, as a table for people or as one JSON object for programs.
 * FitReportText and FitReportJson read the same FitReport and CrossCheck and change neither; the
 * small helpers above them each build one part. A rate is only meaningful when something was
 * counted for it, so most parts look at a frame or pixel count first and show "-" in the text or
 * null in the JSON. The text columns line up only while labels and widths agree across the
 * helpers.
 */
#include "FitReportOutput.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "JsonText.h"
#include "NumberText.h"
#include "TerminalText.h"

namespace {

// "12.0%", right-aligned in a column of `width`; "-" for a set without frames.
std::string Percent(double rate, bool any, int width = 10)
{
    char text[32];
    // The string from PercentText is a temporary, but it lives until this whole call ends, so its
    // c_str() stays valid while it is copied.
    std::snprintf(text, sizeof text, "%*s", width, any ? PercentText(rate).c_str() : "-");
    return text;
}

// A band runs from its own edge up to just below the next one, so edges 64 and 128 would give
// "64-127". Reading band + 1 means LumaBandEdges needs one entry more than there are bands.
std::string BandName(std::size_t band)
{
    return std::to_string(LumaBandEdges[band]) + "-" + std::to_string(LumaBandEdges[band + 1] - 1);
}

// `name` must be 8 characters wide, like the indent of the heading in SharesText; each band then
// takes 10 columns and the other pixels 12.
std::string SharesLine(const char* name, const MatchedShares& shares)
{
    std::string line = name;
    // Each band is tested by its own pixel count, so one empty band shows "-" while its neighbours
    // keep their figures.
    for (std::size_t band = 0; band < LumaBands; ++band)
        line += Percent(shares.target[band], shares.targetPixels[band] > 0);
    return line + Percent(shares.other, shares.otherPixels > 0, 12) + "\n";
}

std::string SharesText(const FitReport& report)
{
    std::string text = "pixels matched, on " + std::to_string(report.sampleFrames) +
                       " learnt frames: target pixels by luma, other pixels\n        ";
    // These headings use the same width of 10 as Percent's default; changing one without the other
    // shifts the table.
    for (std::size_t band = 0; band < LumaBands; ++band) {
        char column[16];
        std::snprintf(column, sizeof column, "%10s", BandName(band).c_str());
        text += column;
    }
    text += "       other\n";
    return text + SharesLine("device  ", report.deviceShares) + SharesLine("fitted  ", report.fittedShares);
}

nlohmann::ordered_json SharesJson(const MatchedShares& shares)
{
    nlohmann::ordered_json target = nlohmann::ordered_json::array();
    // A band without target pixels becomes null but keeps its place, so entry i here still belongs
    // to entry i of "lumaBands".
    for (std::size_t band = 0; band < LumaBands; ++band)
        target.push_back(shares.targetPixels[band] > 0 ? nlohmann::ordered_json(shares.target[band]) : nullptr);
    return {{"target", target}, {"other", shares.other}};
}

// One line per range the held-out frames were re-lit across: the reference
// range every fit is judged over, then the range fitted for (--json gives
// every light), each after the line that says what the figures mean.
std::string UnderLightText(const FitReport& report)
{
    // Both ranges share this layout; the two names passed in have equal length, which keeps the
    // lines parallel.
    const auto line = [](const char* name, const LightEstimate& estimate) {
        const bool any = estimate.frames > 0;
        return std::string(name) + LightRangeText(estimate.range) + ":" + Percent(estimate.expected, any, 7) +
               " expected, worst" + Percent(estimate.worst, any, 7) + "\n";
    };
    std::string text = "under other light, the " + std::to_string(report.underReference.frames) +
                       " held-out frames re-lit: " + std::string(UnderLightMeaning) + "\n" +
                       line("  reference range ", report.underReference);
    // Without a fitted range only the reference line is printed, while the JSON has "underLight"
    // either way and marks it with "fittedForRange".
    if (report.fittedForLightRange)
        text += line("  fitted range    ", report.underLight);
    return text;
}

// What the rules and figures hold for: the light fitted for, and whether the
// frames came from one recording, under one light.
std::string HoldsForText(const FitReport& report)
{
    // The text ends in "; " because FitReportText continues the same bracket with the number of
    // boxes.
    std::string text = report.fittedForLightRange ? "fitted for light " + LightRangeText(report.underLight.range)
                                                  : "fitted for this light only";
    if (report.recordings == 1)
        text += ", every frame from one recording: learnt and held out hold for its light only";
    return text + "; ";
}

// Gives an empty string when no recordings were checked, so FitReportText can append it without a
// test. Otherwise it writes one line per recording, then the worst and the mean.
std::string CrossCheckText(const CrossCheck& check)
{
    if (check.recordings.empty())
        return {};
    std::string text = "leave one recording out: rules fitted on the others, judged on each\n";
    for (const RecordingCheck& recording : check.recordings) {
        char line[64];
        std::snprintf(line, sizeof line, "%8zu frames", recording.frames);
        text +=
            line + Percent(recording.agreement, recording.frames > 0) + "  " + ShownOnTerminal(recording.folder) + "\n";
    }
    return text + "worst" + Percent(check.worst, true) + ", mean" + Percent(check.mean, true) + "\n";
}

nlohmann::ordered_json CrossCheckJson(const CrossCheck& check)
{
    // Null tells a reader that no cross-check was made, which an empty list with a worst of 0
    // would not.
    if (check.recordings.empty())
        return nullptr;
    nlohmann::ordered_json recordings = nlohmann::ordered_json::array();
    for (const RecordingCheck& recording : check.recordings)
        recordings.push_back(
            {{"folder", recording.folder}, {"frames", recording.frames}, {"agreement", recording.agreement}});
    return {{"recordings", recordings}, {"worst", check.worst}, {"mean", check.mean}};
}

// Lists each light with its gain, tint and weight even when no frame was judged; only the measured
// figures turn null then. `fittedForRange` is passed in because the estimate itself does not say
// whether the rules were fitted for its range.
nlohmann::ordered_json UnderLightJson(const LightEstimate& estimate, bool fittedForRange)
{
    const bool any = estimate.frames > 0;
    nlohmann::ordered_json lights = nlohmann::ordered_json::array();
    // `lights`, `weights` and `agreement` run in parallel by index. `agreement` is read only when
    // frames were judged, so it need not be filled otherwise.
    for (std::size_t light = 0; light < estimate.lights.size(); ++light)
        lights.push_back({{"gain", estimate.lights[light].gain},
                          {"tint", estimate.lights[light].tint},
                          {"weight", estimate.weights[light]},
                          {"fitted", any ? nlohmann::ordered_json(estimate.agreement[light]) : nullptr}});
    const LightRange& range = estimate.range;
    // Four plain numbers make a JSON array, in the order gain low, gain high, tint low, tint high;
    // the outer pairs that start with a string make an object.
    return {{"range", {range.gainLow, range.gainHigh, range.tintLow, range.tintHigh}},
            {"fittedForRange", fittedForRange},
            {"frames", estimate.frames},
            {"lights", lights},
            {"expected", any ? nlohmann::ordered_json(estimate.expected) : nullptr},
            {"worst", any ? nlohmann::ordered_json(estimate.worst) : nullptr}};
}

// `rate` selects the member to read, device or fitted, so one function serves both rows. A set
// without frames gives null instead of a rate.
nlohmann::ordered_json AgreementJson(const FitReport& report, double FitAgreement::*rate)
{
    const auto orNull = [rate](const FitAgreement& set) {
        return set.frames > 0 ? nlohmann::ordered_json(set.*rate) : nlohmann::ordered_json(nullptr);
    };
    return {{"learnt", orNull(report.learnt)}, {"heldOut", orNull(report.heldOut)}};
}

}  // namespace

std::string FitReportText(const FitReport& report, const std::string& out, const CrossCheck& crossCheck)
{
    // Counted once for both the number and the choice between "box" and "boxes".
    const std::size_t boxes = report.rules.Boxes.size();
    const bool anyLearnt = report.learnt.frames > 0;
    const bool anyHeldOut = report.heldOut.frames > 0;
    return "frames: " + std::to_string(report.learnt.frames) + " learnt from, " +
           std::to_string(report.heldOut.frames) + " held out\n" +  //
           "            learnt   held out\n" +                      //
           "device  " + Percent(report.learnt.device, anyLearnt) + Percent(report.heldOut.device, anyHeldOut) +
           "\n" +  //
           "fitted  " + Percent(report.learnt.fitted, anyLearnt) + Percent(report.heldOut.fitted, anyHeldOut) +
           "\n" + UnderLightText(report) + SharesText(report) +  //
           "wrote " + ShownOnTerminal(out) + " (" + HoldsForText(report) + std::to_string(boxes) +
           (boxes == 1 ? " box" : " boxes") + ", busy above " + std::to_string(report.rules.BusyAbove) + ", radius " +
           std::to_string(report.rules.SmallestRejectedRadius) + " rejected)\n" + CrossCheckText(crossCheck);
}

std::string FitReportJson(const FitReport& report, const std::string& out, const CrossCheck& crossCheck)
{
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    // The upper edge is lowered by one, as in BandName, so both numbers of a pair belong to the
    // band.
    for (std::size_t band = 0; band < LumaBands; ++band)
        bands.push_back({LumaBandEdges[band], LumaBandEdges[band + 1] - 1});
    // ordered_json keeps the keys in the order written here; moving an entry changes the printed
    // line. The path goes in as it is, while the text form passes it through ShownOnTerminal.
    const nlohmann::ordered_json object{
        {"rulesFile", out},
        {"frames", {{"learnt", report.learnt.frames}, {"heldOut", report.heldOut.frames}}},
        {"agreement",
         {{"device", AgreementJson(report, &FitAgreement::device)},
          {"fitted", AgreementJson(report, &FitAgreement::fitted)}}},
        {"boxes", report.rules.Boxes.size()},
        {"busyAbove", report.rules.BusyAbove},
        {"smallestRejectedRadius", report.rules.SmallestRejectedRadius},
        {"underLight", UnderLightJson(report.underLight, report.fittedForLightRange)},
        {"underReferenceLight", UnderLightJson(report.underReference, false)},
        {"recordings", report.recordings},
        {"leaveOneRecordingOut", CrossCheckJson(crossCheck)},
        {"matchedPixels",
         {{"sampleFrames", report.sampleFrames},
          {"lumaBands", bands},
          {"device", SharesJson(report.deviceShares)},
          {"fitted", SharesJson(report.fittedShares)}}},
    };
    return JsonText(object);
}
