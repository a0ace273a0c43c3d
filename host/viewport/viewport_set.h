#pragma once
// The session's viewports by name. A redraw of the views redraws every one of them.
#include <map>
#include <memory>
#include <string>

#include "viewport/host_viewport.h"

namespace verdigo::host {

class ViewportSet {
public:
    // A viewport of that name is replaced.
    HostViewport& Add(const std::string& name, const Camera& camera);
    // Null when there is none of that name.
    HostViewport* Find(const std::string& name);
    void RedrawAll(INode* root, TimeValue t);

private:
    std::map<std::string, std::unique_ptr<HostViewport>> viewports_;
};

} // namespace verdigo::host
