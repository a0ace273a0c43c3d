#pragma once
// The render report as JSON: per frame, what the shading threads found and every created instance with its id,
// source, material and transform. It is written entry by entry, one instance to a line, so that writing a large
// report takes no more memory than the report itself.
#include <ostream>

#include "render/render_driver.h"

// Text that is not UTF-8 (a material or node name) is written with U+FFFD in place of each byte or cut-short
// sequence that breaks it, so that the file is always valid JSON.
void WriteRenderReport(const RenderReport& report, std::ostream& out);
