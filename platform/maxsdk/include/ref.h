#pragma once
// References: a maker holds targets; a target keeps its dependents and tells them about changes.
#include <vector>
#include "animtbl.h"
#include "interval.h"

typedef int RefResult;
#define REF_FAIL     0
#define REF_SUCCEED  1
#define REF_DONTCARE 2
#define REF_STOP     3

typedef unsigned int RefMessage;
#define REFMSG_TARGET_DELETED 0x20
#define REFMSG_CHANGE         0x50

typedef ULONG_PTR PartID;
#define PART_TOPO     0x00000001
#define PART_GEOM     0x00000002
#define PART_TEXMAP   0x00000004
#define PART_MTL      0x00000008
#define PART_SELECT   0x00000010
#define PART_DISPLAY  0x00000040
#define PART_TM       0x80000000
#define PART_ALL      0x800037FF

#define NOTIFY_ALL 0xFFFFFFF0

class ReferenceTarget;
typedef ReferenceTarget* RefTargetHandle;
class RemapDir;

class ReferenceMaker : public Animatable {
public:
    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int) { return nullptr; }

    // Makes `target` reference `which`: this maker becomes its dependent and stops depending on the old target,
    // which is deleted when `deleteOld` is set and nothing else depends on it.
    RefResult ReplaceReference(int which, RefTargetHandle target, BOOL deleteOld = TRUE);
    // Drops every reference this maker holds, as the host does before it deletes the maker.
    void DeleteAllRefsFromMe();

    // The host's entry for a change message. This host does not pass messages on by itself: a maker that wants its
    // own dependents to hear of a change tells them (NotifyDependents), so each change reaches a dependent once.
    RefResult HandleRefChange(const Interval& changeInt, RefTargetHandle target, PartID partId, RefMessage message,
                              BOOL propagate);

    virtual void SetReference(int, RefTargetHandle) {}
protected:
    virtual RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId,
                                       RefMessage message, BOOL propagate) = 0;
};

class ReferenceTarget : public ReferenceMaker {
public:
    ~ReferenceTarget() override;
    RefResult NotifyDependents(const Interval& changeInt, PartID partId, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, BOOL propagate = TRUE,
                               RefTargetHandle target = nullptr);
    virtual RefTargetHandle Clone(RemapDir& remap);
    // Copies what the base classes hold; called by a Clone override after it has built its copy.
    void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);

    const std::vector<ReferenceMaker*>& Dependents() const { return dependents_; }
    void AddDependent(ReferenceMaker* maker);
    void RemoveDependent(ReferenceMaker* maker);
protected:
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
private:
    std::vector<ReferenceMaker*> dependents_;
};

// Maps originals to their clones during one clone operation; the host implements it.
class RemapDir : public MaxHeapOperators {
public:
    virtual ~RemapDir() = default;
    virtual RefTargetHandle CloneRef(RefTargetHandle original) = 0;
};
