#include "render/render_report.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string Dump(const nlohmann::ordered_json& json)
{
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string InstanceLine(const RenderedInstance& instance)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : instance.transform) rows.push_back({row[0], row[1], row[2]});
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

void WriteRenderReport(const RenderReport& report, std::ostream& out)
{
    out << "{\n  \"frames\": [";
    const char* frameSeparator = "\n";
    for (const FrameReport& frame : report.frames) {
        out << frameSeparator << "    {\n      \"time\": " << frame.time << ",\n      \"shading\": "
            << ShadingLine(frame.shading) << ",\n      \"instances\": [";
        const char* instanceSeparator = "\n";
        for (const RenderedInstance& instance : frame.instances) {
            out << instanceSeparator << "        " << InstanceLine(instance);
            instanceSeparator = ",\n";
        }
        out << (frame.instances.empty() ? "]" : "\n      ]") << "\n    }";
        frameSeparator = ",\n";
    }
    out << (report.frames.empty() ? "]" : "\n  ]") << "\n}\n";
}
