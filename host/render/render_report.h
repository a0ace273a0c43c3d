#pragma once
// The render report as JSON: per frame, what the shading threads found and every created instance with its id,
// source, material and transform. It is written entry by entry, one instance to a line, so that writing a large
// report takes no more memory than the report itself.
#include <cstddef>
#include <ostream>

#include "render/render_driver.h"

// Text that is not UTF-8 (a material or node name) is written with U+FFFD in place of each byte or cut-short
// sequence that breaks it, so that the file is always valid JSON. A report whose JSON would pass `limitBytes` throws
// std::runtime_error with the reason before the first byte past it, so that the file holds the bound the report
// does: its JSON takes nearly twice the memory the render counts for it.
void WriteRenderReport(const RenderReport& report, std::ostream& out,
                       std::size_t limitBytes = kRenderReportLimitBytes);
