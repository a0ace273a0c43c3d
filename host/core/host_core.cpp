#include "core/host_core.h"

#include <maxsdk_host.h>
#include <algorithm>

#include "core/host_param_block.h"

namespace {

// What a host without viewports answers: a viewport that is no longer alive.
class DeadViewport : public ViewExp {
public:
    bool IsAlive() const override { return false; }
    GraphicsWindow* getGW() override { return nullptr; }
    Point3 SnapPoint(const IPoint2&, IPoint2& out, Matrix3* = nullptr, DWORD = 0) override
    {
        out = IPoint2();
        return Point3(0.0f, 0.0f, 0.0f);
    }
    void MapScreenToWorldRay(float, float, Ray& ray) override
    {
        ray.p = Point3(0.0f, 0.0f, 0.0f);
        ray.dir = Point3(0.0f, 0.0f, -1.0f);
    }
    INode* GetClosestHit() override { return nullptr; }
};

} // namespace

HostCore::HostCore() : root_(std::make_unique<HostNode>(0, L"Scene Root"))
{
    SetCOREInterface(this);
    SetParamBlockFactory(CreateHostParamBlock);
    viewports_.OnMouseInput([this](verdigo::host::HostViewport& viewport, UINT message, IPoint2 point) {
        pickModes_.OnViewportMouse(viewport, message, point);
    });
}

HostCore::~HostCore()
{
    commandPanel_.Edit(nullptr);
    pickModes_.Clear();
    DeleteAllNodes();
    SetCOREInterface(nullptr);
    SetParamBlockFactory(nullptr);
}

void HostCore::RedrawViews(TimeValue t, DWORD, ReferenceTarget*)
{
    ++redrawCount_;
    if (redrawViewports_) viewports_.RedrawAll(root_.get(), t);
}

ViewExp& HostCore::GetActiveViewExp()
{
    static DeadViewport none;
    verdigo::host::HostViewport* active = viewports_.Active();
    return active ? static_cast<ViewExp&>(*active) : none;
}

void HostCore::PushPrompt(const MCHAR* prompt)
{
    prompts_.push_back(prompt ? prompt : L"");
}

void HostCore::PopPrompt()
{
    if (!prompts_.empty()) prompts_.pop_back();
}

void HostCore::ClearPickMode()
{
    ++clearPickModeCount_;
    pickModes_.Clear();
}

INode* HostCore::PickNode(HWND hWnd, IPoint2 pt, PickNodeCallback* filter)
{
    verdigo::host::HostViewport* viewport = viewports_.FindByWindow(hWnd);
    if (!viewport) return nullptr;
    for (INode* node : viewport->NodesUnder(root_.get(), time_, pt)) {
        if (!filter || filter->Filter(node)) return node;
    }
    return nullptr;
}

HWND HostCore::AddRollupPage(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR*, LPARAM param,
                             DWORD)
{
    return commandPanel_.AddRollupPage(hInst, dlgTemplate, dlgProc, param);
}

void HostCore::SelectNode(INode* node)
{
    // Only a node of this scene can be selected: the panel may still edit another.
    const auto found = node ? nodes_.find(node->GetHandle()) : nodes_.end();
    HostNode* chosen = found != nodes_.end() && found->second.get() == node ? found->second.get() : nullptr;
    if (selected_ && selected_ != chosen) selected_->SetSelected(false);
    selected_ = chosen;
    if (selected_) selected_->SetSelected(true);
    commandPanel_.Edit(node);
}

INode* HostCore::GetINodeByHandle(ULONG handle)
{
    const auto found = nodes_.find(handle);
    return found == nodes_.end() ? nullptr : found->second.get();
}

HostNode* HostCore::AddNode(const std::wstring& name, Object* object)
{
    if (nextHandle_ > kLastNodeHandle) {
        // Made and dropped at once, so the object is freed unless something else holds it.
        HostNode(0, name).SetObject(object);
        throw NodeHandlesExhausted("the scene has no free node handle: the last, " + std::to_string(kLastNodeHandle) +
                                   ", is taken and handles are never reused");
    }
    const auto handle = static_cast<ULONG>(nextHandle_++);
    auto node = std::make_unique<HostNode>(handle, name);
    HostNode* raw = node.get();
    if (object) raw->SetObject(object);
    raw->FileNameIn(&names_);
    root_->AttachChild(raw);
    nodes_[handle] = std::move(node);
    return raw;
}

void HostCore::DeleteNode(HostNode* node)
{
    if (!node) return;
    // The host stops editing an object before the object goes.
    if (commandPanel_.EditedNode() == node) commandPanel_.Edit(nullptr);
    if (selected_ == node) selected_ = nullptr;
    // Its children move to the root together: one by one, each move would scan the node's list again.
    node->MoveChildrenTo(*root_);
    if (node->Parent()) node->Parent()->DetachChild(node);
    nodes_.erase(node->GetHandle());
}

void HostCore::DeleteAllNodes()
{
    // The tree goes first and whole: detaching the nodes one by one from a root with many children takes time
    // quadratic in their number.
    root_->DetachAllChildren();
    for (auto& [handle, node] : nodes_) node->DetachAllChildren();
    while (!nodes_.empty()) DeleteNode(nodes_.begin()->second.get());
}

void HostCore::ReplaceScene(SceneContent content)
{
    commandPanel_.Edit(nullptr);
    DeleteAllNodes();
    root_ = std::move(content.root);
    nodes_ = std::move(content.nodes);
    for (auto& [handle, node] : nodes_) node->FileNameIn(&names_);
    nextHandle_ = std::max(nextHandle_, content.nextHandle);
}
