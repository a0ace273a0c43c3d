#include "render/render_report.h"

#include <fstream>

nlohmann::json RenderReportJson(const RenderReport& report)
{
    nlohmann::json frames = nlohmann::json::array();
    for (const FrameReport& frame : report.frames) {
        nlohmann::json instances = nlohmann::json::array();
        for (const RenderedInstance& instance : frame.instances) {
            nlohmann::json rows = nlohmann::json::array();
            for (const auto& row : instance.transform) rows.push_back({row[0], row[1], row[2]});
            instances.push_back({{"id", instance.id},
                                 {"source", instance.source},
                                 {"material", instance.material.empty() ? nlohmann::json() : nlohmann::json(instance.material)},
                                 {"transform", rows}});
        }
        const ShadingSummary& s = frame.shading;
        frames.push_back({{"time", frame.time},
                          {"instances", instances},
                          {"shading",
                           {{"threads", s.threads},
                            {"queries", s.queries},
                            {"unanswered", s.unanswered},
                            {"roundTripMismatches", s.roundTripMismatches},
                            {"subInstancesSeen", s.subInstancesSeen},
                            {"subInstanceMismatches", s.subInstanceMismatches}}}});
    }
    return nlohmann::json{{"frames", frames}};
}

bool WriteRenderReport(const RenderReport& report, const std::string& path)
{
    std::ofstream file(path);
    if (!file) return false;
    file << RenderReportJson(report).dump(2) << '\n';
    return static_cast<bool>(file);
}
