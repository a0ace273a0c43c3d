#pragma once
// A scene node of the headless host. It references its object (reference 0) and records every change
// notification the object sends, so tests can count them.
#include <max.h>
#include <cstdint>
#include <string>
#include <vector>

namespace verdigo::host {
class NodeNames;
}

struct RecordedNotification {
    PartID partId;
    RefMessage message;
};

class HostNode : public INode {
public:
    HostNode(ULONG handle, std::wstring name);
    ~HostNode() override;

    ULONG GetHandle() override { return handle_; }
    const MCHAR* GetName() override { return name_.c_str(); }
    Object* GetObjectRef() override { return object_; }
    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) override;
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) override;
    DWORD GetWireColor() override { return wireColor_; }
    int Selected() override { return selected_ ? 1 : 0; }
    int NumberOfChildren() override;
    INode* GetChildNode(int i) override;
    Mtl* GetMtl() override { return mtl_; }
    WORD GetRenderID() override { return renderId_; }
    void SetRenderID(WORD id) override { renderId_ = id; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? object_ : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;

    // Host-side editing.
    void SetObject(Object* object) { ReplaceReference(0, object); }
    // Keeps the node's entry in the names it is filed in (see FileNameIn) up to date.
    void SetName(std::wstring name);
    // Files the node under its name in `names` (null: in none), through every rename, until it goes.
    void FileNameIn(verdigo::host::NodeNames* names);
    void SetNodeTM(const Matrix3& tm);
    void SetObjectOffset(const Matrix3& offset);
    const Matrix3& ObjectOffset() const { return objectOffset_; }
    void SetWireColor(DWORD color);
    void SetMtl(Mtl* material) { mtl_ = material; }
    void SetSelected(bool selected);
    // At the end of this node's children, from any parent it had.
    void AttachChild(HostNode* child);
    // Costs the same however many children this node has; a `child` of another node stays where it is.
    void DetachChild(HostNode* child);
    void DetachAllChildren();
    // Every child, in its order, to the end of `parent`'s children at once (`parent` is not this node nor below it).
    void MoveChildrenTo(HostNode& parent);
    HostNode* Parent() const { return parent_; }
    const std::vector<RecordedNotification>& Notifications() const { return notifications_; }
    void ClearNotifications() { notifications_.clear(); }
    // Changes whenever what the node shows may have changed: its transforms, wire colour, selection, object, or a
    // change its object announces. Unique across every node of the process (a node takes a fresh one as it takes
    // its object), so that an equal revision means the same node drawn the same way, even where a deleted node's
    // memory holds a new one.
    std::uint64_t DisplayRevision() const { return displayRevision_; }

protected:
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId,
                               RefMessage message, BOOL propagate) override;

private:
    void DisplayChanged();
    // Closes the slots that detached children left, keeping the order of those that stay.
    void CloseDetachedSlots();

    ULONG handle_;
    std::wstring name_;
    verdigo::host::NodeNames* names_ = nullptr;
    Object* object_ = nullptr;
    ObjectState state_;
    Matrix3 nodeTM_;
    Matrix3 objectOffset_;
    DWORD wireColor_ = 0x00808080;
    bool selected_ = false;
    WORD renderId_ = 0;
    Mtl* mtl_ = nullptr;
    HostNode* parent_ = nullptr;
    // In order, with a null slot where a child was detached since the slots were last closed: so that detaching any
    // one of a root's many children costs no shift of those after it.
    std::vector<HostNode*> children_;
    size_t detachedSlots_ = 0;
    // This node's slot in its parent's children.
    size_t slotInParent_ = 0;
    std::vector<RecordedNotification> notifications_;
    std::uint64_t displayRevision_ = 0;
};
