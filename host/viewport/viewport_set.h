#pragma once
// The session's viewports by name, side by side in the host's frame; one of them is active. A redraw of the views
// redraws every one of them.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/host_windows.h"
#include "viewport/host_viewport.h"

namespace verdigo::host {

class ViewportSet {
public:
    explicit ViewportSet(HostWindows& windows) : windows_(windows) {}
    ~ViewportSet();
    ViewportSet(const ViewportSet&) = delete;
    ViewportSet& operator=(const ViewportSet&) = delete;

    // A new viewport to the right of the others; the first one becomes active. A name in use replaces nothing:
    // it throws std::invalid_argument.
    HostViewport& Add(const std::string& name, const Camera& camera);
    HostViewport* Find(const std::string& name);
    const std::string* NameOf(const HostViewport& viewport) const;
    void Activate(HostViewport& viewport) { active_ = &viewport; }
    // Null before the first viewport.
    HostViewport* Active() { return active_; }
    void RedrawAll(INode* root, TimeValue t);
    // The viewport whose window this is, or null.
    HostViewport* FindByWindow(HWND window);
    // Where the mouse input of every viewport (also those added later) goes.
    void OnMouseInput(std::function<void(HostViewport&, UINT, IPoint2)> listener);

private:
    HostWindows& windows_;
    std::vector<std::pair<std::string, std::unique_ptr<HostViewport>>> viewports_;
    // Where each viewport stands in viewports_, by its name, by itself and by its window.
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<const HostViewport*, size_t> byViewport_;
    std::unordered_map<HWND, size_t> byWindow_;
    HostViewport* active_ = nullptr;
    std::function<void(HostViewport&, UINT, IPoint2)> mouseInput_;
};

} // namespace verdigo::host
