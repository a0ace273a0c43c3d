#include "viewport/viewport_set.h"

#include <stdexcept>

namespace verdigo::host {

HostViewport& ViewportSet::Add(const std::string& name, const Camera& camera)
{
    if (Find(name)) throw std::invalid_argument("a viewport named " + name + " exists already");
    auto viewport =
        std::make_unique<HostViewport>(camera, windows_.Frame(), windows_.NextViewportOrigin(camera.width));
    viewport->OnActivationRequest([this](HostViewport& pressed) { Activate(pressed); });
    viewport->OnMouseInput(mouseInput_);
    // Nothing in a session reads the calls a redraw makes.
    viewport->Graphics().StopRecording();
    HostViewport& added = *viewport;
    viewports_.emplace_back(name, std::move(viewport));
    if (!active_) active_ = &added;
    return added;
}

HostViewport* ViewportSet::Find(const std::string& name)
{
    for (auto& [viewportName, viewport] : viewports_) {
        if (viewportName == name) return viewport.get();
    }
    return nullptr;
}

const std::string* ViewportSet::NameOf(const HostViewport& viewport) const
{
    for (const auto& [viewportName, candidate] : viewports_) {
        if (candidate.get() == &viewport) return &viewportName;
    }
    return nullptr;
}

void ViewportSet::RedrawAll(INode* root, TimeValue t)
{
    for (auto& [name, viewport] : viewports_) viewport->Redraw(root, t);
}

} // namespace verdigo::host

namespace verdigo::host {

HostViewport* ViewportSet::FindByWindow(HWND window)
{
    for (auto& [name, viewport] : viewports_) {
        if (viewport->Window() == window) return viewport.get();
    }
    return nullptr;
}

void ViewportSet::OnMouseInput(std::function<void(HostViewport&, UINT, IPoint2)> listener)
{
    mouseInput_ = std::move(listener);
    for (auto& [name, viewport] : viewports_) viewport->OnMouseInput(mouseInput_);
}

} // namespace verdigo::host
