#include "FitReportOutput.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "JsonText.h"
#include "TerminalText.h"

namespace {

// "12.0%", right-aligned in a column of `width`; "-" for a set without frames.
std::string Percent(double rate, bool any, int width = 10)
{
    char text[32];
    if (!any)
        std::snprintf(text, sizeof text, "%*s", width, "-");
    else
        std::snprintf(text, sizeof text, "%*.1f%%", width - 1, 100 * rate);
    return text;
}

std::string BandName(std::size_t band)
{
    return std::to_string(LumaBandEdges[band]) + "-" + std::to_string(LumaBandEdges[band + 1] - 1);
}

std::string SharesLine(const char* name, const MatchedShares& shares)
{
    std::string line = name;
    for (std::size_t band = 0; band < LumaBands; ++band)
        line += Percent(shares.target[band], shares.targetPixels[band] > 0);
    return line + Percent(shares.other, shares.otherPixels > 0, 12) + "\n";
}

std::string SharesText(const FitReport& report)
{
    std::string text = "pixels matched, on " + std::to_string(report.sampleFrames) +
                       " learnt frames: target pixels by luma, other pixels\n        ";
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
    for (std::size_t band = 0; band < LumaBands; ++band)
        target.push_back(shares.targetPixels[band] > 0 ? nlohmann::ordered_json(shares.target[band]) : nullptr);
    return {{"target", target}, {"other", shares.other}};
}

nlohmann::ordered_json AgreementJson(const FitReport& report, double FitAgreement::*rate)
{
    const auto orNull = [rate](const FitAgreement& set) {
        return set.frames > 0 ? nlohmann::ordered_json(set.*rate) : nlohmann::ordered_json(nullptr);
    };
    return {{"learnt", orNull(report.learnt)}, {"heldOut", orNull(report.heldOut)}};
}

}  // namespace

std::string FitReportText(const FitReport& report, const std::string& out)
{
    const std::size_t boxes = report.rules.Boxes.size();
    const bool anyLearnt = report.learnt.frames > 0;
    const bool anyHeldOut = report.heldOut.frames > 0;
    return "frames: " + std::to_string(report.learnt.frames) + " learnt from, " +
           std::to_string(report.heldOut.frames) + " held out\n" +  //
           "            learnt   held out\n" +                      //
           "device  " + Percent(report.learnt.device, anyLearnt) + Percent(report.heldOut.device, anyHeldOut) +
           "\n" +  //
           "fitted  " + Percent(report.learnt.fitted, anyLearnt) + Percent(report.heldOut.fitted, anyHeldOut) + "\n" +
           SharesText(report) +  //
           "wrote " + ShownOnTerminal(out) + " (" + std::to_string(boxes) + (boxes == 1 ? " box" : " boxes") +
           ", busy above " + std::to_string(report.rules.BusyAbove) + ", radius " +
           std::to_string(report.rules.SmallestRejectedRadius) + " rejected)\n";
}

std::string FitReportJson(const FitReport& report, const std::string& out)
{
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    for (std::size_t band = 0; band < LumaBands; ++band)
        bands.push_back({LumaBandEdges[band], LumaBandEdges[band + 1] - 1});
    const nlohmann::ordered_json object{
        {"rulesFile", out},
        {"frames", {{"learnt", report.learnt.frames}, {"heldOut", report.heldOut.frames}}},
        {"agreement",
         {{"device", AgreementJson(report, &FitAgreement::device)},
          {"fitted", AgreementJson(report, &FitAgreement::fitted)}}},
        {"boxes", report.rules.Boxes.size()},
        {"busyAbove", report.rules.BusyAbove},
        {"smallestRejectedRadius", report.rules.SmallestRejectedRadius},
        {"matchedPixels",
         {{"sampleFrames", report.sampleFrames},
          {"lumaBands", bands},
          {"device", SharesJson(report.deviceShares)},
          {"fitted", SharesJson(report.fittedShares)}}},
    };
    return JsonText(object);
}
