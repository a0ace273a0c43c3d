#pragma once
// The headless host's core interface: the scene's nodes by handle, the current time, and redraw counting.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/host_node.h"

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

    void SetTime(TimeValue t) { time_ = t; }
    int RedrawCount() const { return redrawCount_; }
    // Called by every RedrawViews with its time: the owner of the viewports redraws them.
    void SetRedrawHandler(std::function<void(TimeValue)> handler) { redrawHandler_ = std::move(handler); }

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
    std::function<void(TimeValue)> redrawHandler_;
    ULONG nextHandle_ = 1;
    std::unique_ptr<HostNode> root_;
    std::map<ULONG, std::unique_ptr<HostNode>> nodes_;
};
