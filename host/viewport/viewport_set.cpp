#include "viewport/viewport_set.h"

namespace verdigo::host {

HostViewport& ViewportSet::Add(const std::string& name, const Camera& camera)
{
    auto& slot = viewports_[name];
    slot = std::make_unique<HostViewport>(camera);
    return *slot;
}

HostViewport* ViewportSet::Find(const std::string& name)
{
    const auto found = viewports_.find(name);
    return found == viewports_.end() ? nullptr : found->second.get();
}

void ViewportSet::RedrawAll(INode* root, TimeValue t)
{
    for (auto& [name, viewport] : viewports_) viewport->Redraw(root, t);
}

} // namespace verdigo::host
