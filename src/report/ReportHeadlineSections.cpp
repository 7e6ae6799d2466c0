/*
 * Assembles the HTML fragments for the table of recordings and for the results under other light,
 * from figures worked out beforehand. Both public functions return an empty string when there is
 * nothing to show, so their results can be joined to a page without a test. LightSection hands its
 * recordings one at a time to RecordingLightPart, which joins the sentence of estimates, the table
 * by light and the map. Percentages are rounded for reading beside the exact number in data-value,
 * and ids are built from fixed words and counters, so they go in unescaped.
 */
#include "LightMapSvg.h"
#include "MarkupText.h"
#include "NumberText.h"
#include "ReportSections.h"

namespace {

// A rate's cell, its exact value in data-value under `id`.
std::string RateCell(const std::string& id, const std::optional<double>& rate)
{
    // A missing rate keeps its id but gets no data-value, so whoever reads the page by id can tell
    // "no rate" from a rate of 0.
    if (!rate)
        return "<td class=\"n\" id=\"" + id + "\">none</td>";
    return "<td class=\"n\" id=\"" + id + "\" data-value=\"" + ExactText(*rate) + "\">" + PercentText(*rate) + "</td>";
}

std::string LightName(const LightChange& light, const LightRange& range, bool centre)
{
    return (centre ? "centre: gain " : "gain ") + LightCoordinateText(light.gain, range.gainLow, range.gainHigh) +
           ", tint " + LightCoordinateText(light.tint, range.tintLow, range.tintHigh);
}

// "name: 91.2% expected, worst 84.0%" with both figures under ids that
// begin with `id`.
std::string EstimateWords(const std::string& name, const std::string& id, const LightEstimate& estimate)
{
    return EscapeMarkup(name) + ": <b><span id=\"" + id + "-light-expected\" data-value=\"" +
           ExactText(estimate.expected) + "\">" + PercentText(estimate.expected) + "</span></b> expected, worst <span id=\"" +
           id + "-light-worst\" data-value=\"" + ExactText(estimate.worst) + "\">" + PercentText(estimate.worst) +
           "</span>";
}

// The rules' lights drive the rows and both agreement lists are read at the same index, so the two
// estimates must cover the same lights in the same order. Cell ids count from 0: with the prefix
// "recording-1-", the third row holds recording-1-rules-light-2 and recording-1-against-light-2.
std::string LightTable(const ReportHeading& heading, const RecordingLight& light, const std::string& prefix)
{
    std::string html = "<table>\n<tr><th>light</th><th>" + EscapeMarkup(heading.rulesName) + "</th><th>" +
                       EscapeMarkup(heading.againstName) + "</th></tr>\n";
    // Position 0 is labelled the centre, so the estimate has to list the centre light first;
    // another order would mislabel a row without any error.
    for (std::size_t at = 0; at < light.rules.lights.size(); ++at) {
        const std::string number = std::to_string(at);
        html += "<tr><th>" + LightName(light.rules.lights[at], light.rules.range, at == 0) + "</th>" +
                RateCell(prefix + "rules-light-" + number, light.rules.agreement[at]) +
                RateCell(prefix + "against-light-" + number, light.against.agreement[at]) + "</tr>\n";
    }
    return html + "</table>\n";
}

// One recording's figures: both estimates, the frames they come from, the
// table of lights and the map. Ids begin with `prefix`.
std::string RecordingLightPart(const ReportHeading& heading, const ReportLight& light, const RecordingLight& recording,
                               const std::string& prefix)
{
    // With no frames there are no shares to print. The rules' count answers for the against rules
    // too, as both are judged on the same frames.
    if (recording.rules.frames == 0)
        return "<p>No frame of it could be read to re-light.</p>\n";
    std::vector<std::string> names{heading.rulesName};
    // Equal rule sets give a map with one layer, so the second name is added only when there is a
    // second layer for it to label.
    if (recording.map.agree.size() == 2)
        names.push_back(heading.againstName);
    const std::string frames = std::to_string(recording.rules.frames);
    return "<p>" + EstimateWords(heading.rulesName, prefix + "rules", recording.rules) + "; " +
           EstimateWords(heading.againstName, prefix + "against", recording.against) + ", from <span id=\"" + prefix +
           "light-frames\" data-value=\"" + frames + "\">" + frames + "</span> frames.</p>\n" +
           LightTable(heading, recording, prefix) +
           "<p>Over a wider grid of light, the frames re-lit at each cell (the ring marks their own light, the "
           "rectangle the range above):</p>\n" +
           LightMapSvg(recording.map, names, {{"the range judged: " + LightRangeText(light.range), light.range}},
                       false);
}

}  // namespace

std::string RecordingsSection(const ReportHeading& heading, const std::vector<RecordingFigures>& recordings)
{
    // A single recording is the whole scan, and its row would only repeat the summary.
    if (recordings.size() < 2)
        return {};
    std::string html = "<h3 id=\"recordings\">Each recording</h3>\n<p>The frames of each folder are one recording, "
                       "made under its own light.</p>\n<table>\n<tr><th>recording</th><th>frames</th><th>"
                       "agreement, " + EscapeMarkup(heading.rulesName) + "</th><th>agreement, " +
                       EscapeMarkup(heading.againstName) + "</th></tr>\n";
    for (std::size_t at = 0; at < recordings.size(); ++at) {
        const RecordingFigures& recording = recordings[at];
        // Counted from 1, so the first row has recording-1-frames and recording-1-rules-agreement.
        // LightSection builds the same prefix; the endings must stay different for ids to be
        // unique on a page holding both sections.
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
    const bool several = light->recordings.size() > 1;
    // The weights in this text add up to one: 16 + 4 x 4 + 4 x 1 = 36 of 36. They are written out
    // by hand, so a change to how the estimate weighs its lights needs a change here.
    std::string html =
        "<h3 id=\"light\">Under other light</h3>\n<p>Under light " + LightRangeText(light->range) +
        ", relative to the light each recording was made under: up to " + std::to_string(LightSampleFrames) +
        " frames evenly spread over those scanned, each re-lit at the centre of the range, the middles of its edges "
        "and its corners and judged against its stored circle" +
        (several ? ", each recording from its own light, never pooled" : "") + ". " + EscapeMarkup(UnderLightMeaning) +
        " (Simpson's rule: the centre counts 16/36, each middle 4/36, each corner 1/36). rules fit re-lights the "
        "frames it holds out instead, so its figures come from other frames.</p>\n";
    for (std::size_t at = 0; at < light->recordings.size(); ++at) {
        const RecordingLight& recording = light->recordings[at];
        if (several)
            html += "<h4>" + EscapeMarkup(recording.folder) + "</h4>\n";
        // A lone recording gets plain ids such as rules-light-expected; with several, the second
        // has recording-2-rules-light-expected, since unprefixed ids would repeat.
        html += RecordingLightPart(heading, *light, recording,
                                   several ? "recording-" + std::to_string(at + 1) + "-" : std::string());
    }
    return html;
}
