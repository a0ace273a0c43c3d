#pragma once
// The render report as JSON: per frame, every created instance with its id, source, material and transform,
// and what the shading threads found.
#include <nlohmann/json.hpp>
#include <string>

#include "render/render_driver.h"

nlohmann::json RenderReportJson(const RenderReport& report);
// Writes the report; false when the file cannot be written.
bool WriteRenderReport(const RenderReport& report, const std::string& path);
