#pragma once
// The headless host's core interface: the scene's nodes by handle, the current time, the host's windows and
// viewports, prompts, and redraws.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/host_node.h"
#include "ui/host_windows.h"
#include "viewport/viewport_set.h"

// A whole scene built aside (by the scene-file loader) before it replaces the open one.
struct SceneContent {
    std::unique_ptr<HostNode> root;
    std::map<ULONG, std::unique_ptr<HostNode>> nodes;
    ULONG nextHandle = 1;
};

class HostCore : public IObjParam {
public:
    HostCore();
    ~HostCore() override;

    TimeValue GetTime() override { return time_; }
    void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL, ReferenceTarget* change = nullptr) override;
    INode* GetINodeByHandle(ULONG handle) override;
    INode* GetRootNode() override { return root_.get(); }
    // The active viewport, or a dead one before the first viewport exists.
    ViewExp& GetActiveViewExp() override;
    void PushPrompt(const MCHAR* prompt) override;
    // Popping an empty prompt stack does nothing.
    void PopPrompt() override;
    // No pick modes run in this host yet: the request is only counted.
    void ClearPickMode() override { ++clearPickModeCount_; }

    verdigo::host::HostWindows& Windows() { return windows_; }
    verdigo::host::ViewportSet& Viewports() { return viewports_; }
    // Bottom first; the prompt line shows the last one.
    const std::vector<std::wstring>& Prompts() const { return prompts_; }
    int ClearPickModeCount() const { return clearPickModeCount_; }

    void SetTime(TimeValue t) { time_ = t; }
    int RedrawCount() const { return redrawCount_; }
    // Whether RedrawViews redraws every viewport or only counts: a session shows its views, while unit tests and
    // benchmarks that drive objects directly leave the pictures alone.
    void SetViewportRedraw(bool on) { redrawViewports_ = on; }

    // Adds a node under the root. Handles are never reused within a session.
    HostNode* AddNode(const std::wstring& name, Object* object);
    HostNode* FindNode(const std::wstring& name);
    // Removes the node; its object goes with it when nothing else references the object.
    void DeleteNode(HostNode* node);
    void DeleteAllNodes();
    const std::map<ULONG, std::unique_ptr<HostNode>>& Nodes() const { return nodes_; }
    HostNode* Root() { return root_.get(); }
    ULONG NextHandle() const { return nextHandle_; }
    // Deletes the open scene's nodes and takes over `content`; handles then continue after the larger of both.
    void ReplaceScene(SceneContent content);

private:
    TimeValue time_ = 0;
    int redrawCount_ = 0;
    int clearPickModeCount_ = 0;
    bool redrawViewports_ = false;
    std::vector<std::wstring> prompts_;
    verdigo::host::HostWindows windows_;
    verdigo::host::ViewportSet viewports_{windows_};
    ULONG nextHandle_ = 1;
    std::unique_ptr<HostNode> root_;
    std::map<ULONG, std::unique_ptr<HostNode>> nodes_;
};
