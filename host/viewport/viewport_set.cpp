/*
 * Owns the viewports in the order they were added and keeps three maps from name, viewport and
 * window to positions in that vector, so lookups need no scan. Entries are only appended, so
 * stored positions stay valid. The active viewport is a pointer to one owned viewport, set by the
 * first Add and by each press.
 */
#include "viewport/viewport_set.h"

#include <stdexcept>

namespace verdigo::host {

ViewportSet::~ViewportSet()
{
    // Last first: a window leaves its parent's list of children fastest from the end.
    while (!viewports_.empty()) viewports_.pop_back();
}

HostViewport& ViewportSet::Add(const std::string& name, const Camera& camera)
{
    // Checked before anything is created, so a duplicate name leaves the set unchanged.
    if (Find(name)) throw std::invalid_argument("a viewport named " + name + " exists already");
    auto viewport =
        std::make_unique<HostViewport>(camera, windows_.Frame(), windows_.NextViewportOrigin(camera.width));
    viewport->OnActivationRequest([this](HostViewport& pressed) { Activate(pressed); });
    // The current listener is handed over, so a viewport added after OnMouseInput still forwards
    // its input.
    viewport->OnMouseInput(mouseInput_);
    // Nothing in a session reads the calls a redraw makes.
    viewport->Graphics().StopRecording();
    HostViewport& added = *viewport;
    // The position is taken before emplace_back, so it is the new entry's index.
    byName_.emplace(name, viewports_.size());
    byViewport_.emplace(&added, viewports_.size());
    byWindow_.emplace(added.Window(), viewports_.size());
    viewports_.emplace_back(name, std::move(viewport));
    if (!active_) active_ = &added;
    return added;
}

HostViewport* ViewportSet::Find(const std::string& name)
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : viewports_[found->second].second.get();
}

const std::string* ViewportSet::NameOf(const HostViewport& viewport) const
{
    const auto found = byViewport_.find(&viewport);
    return found == byViewport_.end() ? nullptr : &viewports_[found->second].first;
}

void ViewportSet::RedrawAll(INode* root, TimeValue t)
{
    for (auto& [name, viewport] : viewports_) viewport->Redraw(root, t);
}

} // namespace verdigo::host

namespace verdigo::host {

HostViewport* ViewportSet::FindByWindow(HWND window)
{
    const auto found = byWindow_.find(window);
    return found == byWindow_.end() ? nullptr : viewports_[found->second].second.get();
}

void ViewportSet::OnMouseInput(std::function<void(HostViewport&, UINT, IPoint2)> listener)
{
    mouseInput_ = std::move(listener);
    // Viewports already added receive the new listener here; later ones get mouseInput_ in Add.
    for (auto& [name, viewport] : viewports_) viewport->OnMouseInput(mouseInput_);
}

} // namespace verdigo::host
