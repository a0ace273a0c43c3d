/*
 * Keeps one headless scene node: its transforms, wire colour, selection, object reference and
 * place in a parent-and-children tree. Each change that alters what the node shows takes a new
 * display revision from one process-wide counter. Children live in a vector where a detach leaves
 * a null slot that a later closing removes, and each child stores its own slot so a detach finds
 * it directly.
 */
#include "core/host_node.h"

#include <algorithm>
#include <atomic>

namespace {
// Atomic so revisions stay unique across nodes and threads; the first one taken is 1, so no taken
// revision equals a new node's 0 until the counter wraps.
std::atomic<std::uint64_t> lastDisplayRevision{0};

std::uint64_t NextDisplayRevision()
{
    return ++lastDisplayRevision;
}
} // namespace

#include "core/node_names.h"

HostNode::HostNode(ULONG handle, std::wstring name) : handle_(handle), name_(std::move(name))
{
    // Identity, so a node whose transforms were never set leaves its object where the object puts
    // itself.
    nodeTM_.IdentityMatrix();
    objectOffset_.IdentityMatrix();
}

void HostNode::DisplayChanged()
{
    displayRevision_ = NextDisplayRevision();
}

void HostNode::SetNodeTM(const Matrix3& tm)
{
    nodeTM_ = tm;
    DisplayChanged();
}

void HostNode::SetObjectOffset(const Matrix3& offset)
{
    objectOffset_ = offset;
    DisplayChanged();
}

void HostNode::SetWireColor(DWORD color)
{
    wireColor_ = color;
    DisplayChanged();
}

void HostNode::SetSelected(bool selected)
{
    // Selecting one node sets every node's state: only those whose state flips show differently.
    if (selected == selected_) return;
    selected_ = selected;
    DisplayChanged();
}

HostNode::~HostNode()
{
    // Leaves the name index first, while the name and handle that index it by are still intact.
    FileNameIn(nullptr);
    DeleteAllRefsFromMe();
}

void HostNode::SetName(std::wstring name)
{
    // Held before unfiling because FileNameIn(nullptr) clears names_: Remove must run under the
    // old name and Add under the new one.
    verdigo::host::NodeNames* names = names_;
    FileNameIn(nullptr);
    name_ = std::move(name);
    FileNameIn(names);
}

void HostNode::FileNameIn(verdigo::host::NodeNames* names)
{
    if (names_) names_->Remove(*this);
    names_ = names;
    if (names_) names_->Add(*this);
}

const ObjectState& HostNode::EvalWorldState(TimeValue t, BOOL)
{
    state_ = object_ ? object_->Eval(t) : ObjectState();
    return state_;
}

Matrix3 HostNode::GetObjectTM(TimeValue t, Interval* valid)
{
    // The offset sits on the left of the node transform, so in the SDK's point-times-matrix order
    // it applies first.
    return objectOffset_ * GetNodeTM(t, valid);
}

Matrix3 HostNode::GetObjTMAfterWSM(TimeValue t, Interval* valid)
{
    return GetObjectTM(t, valid);
}

Matrix3 HostNode::GetNodeTM(TimeValue, Interval* valid)
{
    // Transforms are not animated here, so they hold for all time.
    if (valid) *valid = FOREVER;
    return nodeTM_;
}

int HostNode::NumberOfChildren()
{
    // Closing first keeps the count and the indices GetChildNode takes free of detached null
    // slots.
    CloseDetachedSlots();
    return static_cast<int>(children_.size());
}

INode* HostNode::GetChildNode(int i)
{
    return i >= 0 && i < NumberOfChildren() ? children_[static_cast<size_t>(i)] : nullptr;
}

void HostNode::SetReference(int i, RefTargetHandle target)
{
    // Only reference 0, the object, exists, matching NumRefs.
    if (i != 0) return;
    object_ = static_cast<Object*>(target);
    DisplayChanged();
}

void HostNode::AttachChild(HostNode* child)
{
    // Detaching from the old parent first, even when that is this node, moves a re-attached child
    // to the end rather than listing it twice.
    if (child->parent_) child->parent_->DetachChild(child);
    child->parent_ = this;
    child->slotInParent_ = children_.size();
    children_.push_back(child);
}

void HostNode::DetachChild(HostNode* child)
{
    if (child->parent_ != this) return;
    // The slot is nulled, not erased: detaching the first of 1000 children shifts none of the
    // other 999.
    children_[child->slotInParent_] = nullptr;
    child->parent_ = nullptr;
    ++detachedSlots_;
    // Closed once they are the most, so that the slots stay within twice the children and each detach costs a
    // bounded share of the closing.
    if (detachedSlots_ * 2 > children_.size()) CloseDetachedSlots();
}

void HostNode::CloseDetachedSlots()
{
    if (detachedSlots_ == 0) return;
    children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    // Erasing shifted the survivors, so each child's stored slot is renumbered to its new
    // position.
    for (size_t slot = 0; slot < children_.size(); ++slot) children_[slot]->slotInParent_ = slot;
    detachedSlots_ = 0;
}

void HostNode::DetachAllChildren()
{
    for (HostNode* child : children_) {
        // Null slots of detached children are skipped; those children already have no parent.
        if (child) child->parent_ = nullptr;
    }
    children_.clear();
    detachedSlots_ = 0;
}

void HostNode::MoveChildrenTo(HostNode& parent)
{
    if (&parent == this) return;
    // Closed first so no null slots move to the new parent and each moved child's slot is its real
    // index there.
    CloseDetachedSlots();
    for (HostNode* child : children_) {
        child->parent_ = &parent;
        child->slotInParent_ = parent.children_.size();
        parent.children_.push_back(child);
    }
    children_.clear();
}

RefResult HostNode::NotifyRefChanged(const Interval&, RefTargetHandle, PartID& partId, RefMessage message, BOOL)
{
    // Every message is recorded, whatever its kind; only REFMSG_CHANGE also changes the display
    // revision.
    notifications_.push_back(RecordedNotification{partId, message});
    if (message == REFMSG_CHANGE) DisplayChanged();
    return REF_SUCCEED;
}
