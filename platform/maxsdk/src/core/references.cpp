#include "ref.h"

#include <algorithm>

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle target, BOOL deleteOld)
{
    RefTargetHandle old = GetReference(which);
    if (old == target) return REF_SUCCEED;
    if (target) target->AddDependent(this);
    SetReference(which, target);
    if (old) {
        old->RemoveDependent(this);
        if (deleteOld && old->Dependents().empty()) {
            // Nothing holds the old target any more: it releases what it holds and goes.
            old->DeleteAllRefsFromMe();
            old->DeleteThis();
        }
    }
    return REF_SUCCEED;
}

void ReferenceMaker::DeleteAllRefsFromMe()
{
    for (int i = 0; i < NumRefs(); ++i) {
        if (GetReference(i)) ReplaceReference(i, nullptr, TRUE);
    }
}

RefResult ReferenceMaker::HandleRefChange(const Interval& changeInt, RefTargetHandle target, PartID partId,
                                          RefMessage message, BOOL propagate)
{
    return NotifyRefChanged(changeInt, target, partId, message, propagate);
}

ReferenceTarget::~ReferenceTarget()
{
    // Makers that still point here must not keep a dangling reference.
    std::vector<ReferenceMaker*> makers = dependents_;
    for (ReferenceMaker* maker : makers) {
        for (int i = 0; i < maker->NumRefs(); ++i) {
            if (maker->GetReference(i) == this) maker->SetReference(i, nullptr);
        }
    }
}

RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, PartID partId, RefMessage message,
                                            SClass_ID, BOOL propagate, RefTargetHandle)
{
    // A dependent may drop its reference while it is being told: walk a copy.
    std::vector<ReferenceMaker*> makers = dependents_;
    for (ReferenceMaker* maker : makers) {
        if (std::find(dependents_.begin(), dependents_.end(), maker) == dependents_.end()) continue;
        maker->HandleRefChange(changeInt, this, partId, message, propagate);
    }
    return REF_SUCCEED;
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&)
{
    return nullptr;
}

void ReferenceTarget::BaseClone(ReferenceTarget*, ReferenceTarget*, RemapDir&)
{
    // The base classes hold nothing that a clone must copy.
}

void ReferenceTarget::AddDependent(ReferenceMaker* maker)
{
    if (std::find(dependents_.begin(), dependents_.end(), maker) == dependents_.end()) dependents_.push_back(maker);
}

void ReferenceTarget::RemoveDependent(ReferenceMaker* maker)
{
    dependents_.erase(std::remove(dependents_.begin(), dependents_.end(), maker), dependents_.end());
}
