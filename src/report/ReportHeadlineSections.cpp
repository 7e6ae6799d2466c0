#include "MarkupText.h"
#include "NumberText.h"
#include "ReportSections.h"

namespace {

std::string Percent(double rate)
{
    return FixedText(rate * 100, 1) + "%";
}

// A rate's cell, its exact value in data-value under `id`.
std::string RateCell(const std::string& id, const std::optional<double>& rate)
{
    if (!rate)
        return "<td class=\"n\" id=\"" + id + "\">none</td>";
    return "<td class=\"n\" id=\"" + id + "\" data-value=\"" + ExactText(*rate) + "\">" + Percent(*rate) + "</td>";
}

std::string LightName(const LightChange& light, bool centre)
{
    return (centre ? "centre: gain " : "gain ") + FixedText(light.gain, 3) + ", tint " + FixedText(light.tint, 3);
}

// "name: 91.2% expected, worst 84.0%" with both figures under ids.
std::string EstimateWords(const std::string& name, const std::string& side, const LightEstimate& estimate)
{
    return EscapeMarkup(name) + ": <b><span id=\"" + side + "-light-expected\" data-value=\"" +
           ExactText(estimate.expected) + "\">" + Percent(estimate.expected) + "</span></b> expected, worst <span id=\"" +
           side + "-light-worst\" data-value=\"" + ExactText(estimate.worst) + "\">" + Percent(estimate.worst) +
           "</span>";
}

std::string LightTable(const ReportHeading& heading, const ReportLight& light)
{
    std::string html = "<table>\n<tr><th>light</th><th>" + EscapeMarkup(heading.rulesName) + "</th><th>" +
                       EscapeMarkup(heading.againstName) + "</th></tr>\n";
    for (std::size_t at = 0; at < light.rules.lights.size(); ++at) {
        const std::string number = std::to_string(at);
        html += "<tr><th>" + LightName(light.rules.lights[at], at == 0) + "</th>" +
                RateCell("rules-light-" + number, light.rules.agreement[at]) +
                RateCell("against-light-" + number, light.against.agreement[at]) + "</tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

std::string RecordingsSection(const ReportHeading& heading, const std::vector<RecordingFigures>& recordings)
{
    if (recordings.size() < 2)
        return {};
    std::string html = "<h3 id=\"recordings\">Each recording</h3>\n<p>The frames of each folder are one recording, "
                       "made under its own light.</p>\n<table>\n<tr><th>recording</th><th>frames</th><th>"
                       "agreement, " + EscapeMarkup(heading.rulesName) + "</th><th>agreement, " +
                       EscapeMarkup(heading.againstName) + "</th></tr>\n";
    for (std::size_t at = 0; at < recordings.size(); ++at) {
        const RecordingFigures& recording = recordings[at];
        const std::string id = "recording-" + std::to_string(at + 1) + "-";
        html += "<tr><td>" + EscapeMarkup(recording.folder) + "</td><td class=\"n\" id=\"" + id +
                "frames\" data-value=\"" + std::to_string(recording.rules.frames) + "\">" +
                std::to_string(recording.rules.frames) + "</td>" +
                RateCell(id + "rules-agreement", recording.rules.AgreementRate()) +
                RateCell(id + "against-agreement", recording.against.AgreementRate()) + "</tr>\n";
    }
    return html + "</table>\n";
}

std::string LightSection(const ReportHeading& heading, const std::optional<ReportLight>& light)
{
    if (!light)
        return {};
    const LightRange& range = light->rules.range;
    std::string html = "<h3 id=\"light\">Under other light</h3>\n<p>Under light gain " + FixedText(range.gainLow, 2) +
                       " to " + FixedText(range.gainHigh, 2) + ", tint " + FixedText(range.tintLow, 2) + " to " +
                       FixedText(range.tintHigh, 2) + ": ";
    if (light->rules.frames == 0)
        return html + "no frame could be read to re-light.</p>\n";
    html += EstimateWords(heading.rulesName, "rules", light->rules) + "; " +
            EstimateWords(heading.againstName, "against", light->against) + ".</p>\n<p>From <span id=\"light-frames\" "
            "data-value=\"" + std::to_string(light->rules.frames) + "\">" + std::to_string(light->rules.frames) +
            "</span> frames evenly spread over those scanned, each re-lit at the centre of the range, the middles "
            "of its edges and its corners and judged against its stored circle. Expected is the mean over the range "
            "(Simpson's rule: the centre counts 16/36, each middle 4/36, each corner 1/36); worst is the lowest "
            "light's.</p>\n";
    return html + LightTable(heading, *light);
}
