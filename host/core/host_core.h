#pragma once
// The headless host's core interface: the scene's nodes by handle, the current time, the host's windows and
// viewports, the command panel and pick modes, message boxes, prompts, and redraws.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/host_node.h"
#include "core/node_names.h"
#include "ui/command_panel.h"
#include "ui/host_windows.h"
#include "ui/message_boxes.h"
#include "ui/pick_mode_driver.h"
#include "viewport/viewport_set.h"

// Handles run from 1 (0 is the scene root's) to the largest a ULONG holds. The counter is wider than a handle, so
// that it can stand past the last one instead of wrapping back onto live handles.
using HandleCounter = std::uint64_t;
constexpr ULONG kLastNodeHandle = 0xFFFFFFFFu;

// Every handle up to the last has been handed out in this session: a new node would have to reuse a live one.
class NodeHandlesExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole scene built aside (by the scene-file loader) before it replaces the open one.
struct SceneContent {
    std::unique_ptr<HostNode> root;
    std::map<ULONG, std::unique_ptr<HostNode>> nodes;
    HandleCounter nextHandle = 1;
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
    void SetPickMode(PickModeCallback* mode) override { pickModes_.Set(mode); }
    // Counted, so tests see every request, also those with no mode running.
    void ClearPickMode() override;
    INode* PickNode(HWND hWnd, IPoint2 pt, PickNodeCallback* filter = nullptr) override;
    HWND AddRollupPage(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                       LPARAM param = 0, DWORD flags = 0) override;
    void DeleteRollupPage(HWND hRollup) override { commandPanel_.DeleteRollupPage(hRollup); }

    verdigo::host::HostWindows& Windows() { return windows_; }
    verdigo::host::CommandPanel& Panel() { return commandPanel_; }
    verdigo::host::PickModeDriver& PickModes() { return pickModes_; }
    verdigo::host::MessageBoxes& MessageBoxes() { return messageBoxes_; }
    // Selects the node alone (none for null) and edits it in the command panel, as a click on it does.
    void SelectNode(INode* node);
    verdigo::host::ViewportSet& Viewports() { return viewports_; }
    // Bottom first; the prompt line shows the last one.
    const std::vector<std::wstring>& Prompts() const { return prompts_; }
    int ClearPickModeCount() const { return clearPickModeCount_; }

    void SetTime(TimeValue t) { time_ = t; }
    int RedrawCount() const { return redrawCount_; }
    // Whether RedrawViews redraws every viewport or only counts: a session shows its views, while unit tests and
    // benchmarks that drive objects directly leave the pictures alone.
    void SetViewportRedraw(bool on) { redrawViewports_ = on; }

    // Adds a node under the root. Handles are never reused within a session: once the last is handed out, this
    // throws NodeHandlesExhausted, and `object` goes as a deleted node's would (when nothing else references it).
    HostNode* AddNode(const std::wstring& name, Object* object);
    // The node of that name with the lowest handle, or null.
    HostNode* FindNode(const std::wstring& name) { return names_.Find(name); }
    // `base` when no node has that name, else base with its trailing number raised to the lowest that is free
    // ("Box001", "Box002", ...).
    std::wstring UniqueNodeName(const std::wstring& base) { return names_.Unique(base); }
    // Removes the node; its object goes with it when nothing else references the object.
    void DeleteNode(HostNode* node);
    void DeleteAllNodes();
    const std::map<ULONG, std::unique_ptr<HostNode>>& Nodes() const { return nodes_; }
    HostNode* Root() { return root_.get(); }
    // Past kLastNodeHandle once every handle is taken.
    HandleCounter NextHandle() const { return nextHandle_; }
    // Deletes the open scene's nodes and takes over `content`; handles then continue after the larger of both.
    void ReplaceScene(SceneContent content);

private:
    TimeValue time_ = 0;
    int redrawCount_ = 0;
    int clearPickModeCount_ = 0;
    bool redrawViewports_ = false;
    std::vector<std::wstring> prompts_;
    verdigo::host::MessageBoxes messageBoxes_;
    verdigo::host::HostWindows windows_;
    verdigo::host::ViewportSet viewports_{windows_};
    verdigo::host::CommandPanel commandPanel_{*this, windows_};
    verdigo::host::PickModeDriver pickModes_{*this};
    HandleCounter nextHandle_ = 1;
    // Before the nodes, which leave it as they go.
    verdigo::host::NodeNames names_;
    std::unique_ptr<HostNode> root_;
    std::map<ULONG, std::unique_ptr<HostNode>> nodes_;
    // The one node selected, or null: a new selection then changes only the two nodes concerned.
    HostNode* selected_ = nullptr;
};
