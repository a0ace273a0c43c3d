/*
 * Writes a RenderReport as JSON, piece by piece. Each frame opens with its time and a one-line
 * shading summary, followed by its instances one to a line. Every piece passes through a
 * ReportBudget measured as JSON before it reaches the stream, so a throw leaves the stream holding
 * only pieces that fit the limit. Separators are chosen as the loops go: a newline before the
 * first entry and a comma with a newline before each later one, so no entry ends in a trailing
 * comma.
 */
#include "render/render_report.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string Dump(const nlohmann::ordered_json& json)
{
    // Indent -1 keeps each object on one line, and error_handler_t::replace puts U+FFFD in place
    // of invalid UTF-8 instead of throwing, so a bad name never stops the write.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string InstanceLine(const RenderedInstance& instance)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : instance.transform) rows.push_back({row[0], row[1], row[2]});
    // An empty material is written as JSON null, not as an empty string.
    const nlohmann::ordered_json material =
        instance.material.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(instance.material);
    return Dump({{"id", instance.id}, {"source", instance.source}, {"material", material}, {"transform", rows}});
}

std::string ShadingLine(const ShadingSummary& s)
{
    return Dump({{"threads", s.threads},
                 {"queries", s.queries},
                 {"unanswered", s.unanswered},
                 {"roundTripMismatches", s.roundTripMismatches},
                 {"subInstancesSeen", s.subInstancesSeen},
                 {"subInstanceMismatches", s.subInstanceMismatches}});
}

} // namespace

void WriteRenderReport(const RenderReport& report, std::ostream& out, std::size_t limitBytes)
{
    // The frame count only feeds the failure's message here, because Take is the one check this
    // writer makes.
    ReportBudget budget(limitBytes, report.frames.size(), ReportMeasure::WrittenAsJson);
    const auto put = [&](const std::string& text) {
        budget.Take(text.size());
        out << text;
    };
    put("{\n  \"frames\": [");
    const char* frameSeparator = "\n";
    for (const FrameReport& frame : report.frames) {
        put(frameSeparator + std::string("    {\n      \"time\": ") + std::to_string(frame.time) +
            ",\n      \"shading\": " + ShadingLine(frame.shading) + ",\n      \"instances\": [");
        const char* instanceSeparator = "\n";
        for (const RenderedInstance& instance : frame.instances) {
            put(instanceSeparator);
            put("        " + InstanceLine(instance));
            instanceSeparator = ",\n";
        }
        // An empty list closes on the same line as its bracket, giving "[]" rather than a bracket
        // on a line of its own.
        put(std::string(frame.instances.empty() ? "]" : "\n      ]") + "\n    }");
        frameSeparator = ",\n";
    }
    put(std::string(report.frames.empty() ? "]" : "\n  ]") + "\n}\n");
}
