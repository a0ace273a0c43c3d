#include "core/host_param_block.h"

HostParamBlock::HostParamBlock(ParamBlockDesc2* desc) : desc_(desc), slots_(desc->paramdefs.size())
{
    for (size_t k = 0; k < desc->paramdefs.size(); ++k) {
        const ParamDef& def = desc->paramdefs[k];
        if (def.type == TYPE_FLOAT) {
            slots_[k].f = static_cast<float>(def.def);
        } else {
            slots_[k].i = static_cast<int>(def.def);
        }
    }
}

HostParamBlock::Slot* HostParamBlock::Find(ParamID id, ParamType2 wantedType)
{
    for (size_t k = 0; k < desc_->paramdefs.size(); ++k) {
        const ParamDef& def = desc_->paramdefs[k];
        if (def.id != id) continue;
        const bool isFloat = def.type == TYPE_FLOAT;
        return isFloat == (wantedType == TYPE_FLOAT) ? &slots_[k] : nullptr;
    }
    return nullptr;
}

BOOL HostParamBlock::GetValue(ParamID id, TimeValue, float& value, Interval& valid, int)
{
    Slot* slot = Find(id, TYPE_FLOAT);
    if (!slot) return FALSE;
    value = slot->f;
    valid = FOREVER;
    return TRUE;
}

BOOL HostParamBlock::GetValue(ParamID id, TimeValue, int& value, Interval& valid, int)
{
    Slot* slot = Find(id, TYPE_INT);
    if (!slot) return FALSE;
    value = slot->i;
    valid = FOREVER;
    return TRUE;
}

BOOL HostParamBlock::SetValue(ParamID id, TimeValue, float value, int)
{
    Slot* slot = Find(id, TYPE_FLOAT);
    if (!slot) return FALSE;
    slot->f = value;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

BOOL HostParamBlock::SetValue(ParamID id, TimeValue, int value, int)
{
    Slot* slot = Find(id, TYPE_INT);
    if (!slot) return FALSE;
    slot->i = value;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

RefTargetHandle HostParamBlock::Clone(RemapDir&)
{
    auto* copy = new HostParamBlock(desc_);
    copy->slots_ = slots_;
    return copy;
}

const ParamDef* HostParamBlock::FindByName(const std::wstring& name) const
{
    for (const ParamDef& def : desc_->paramdefs) {
        if (def.int_name && name == def.int_name) return &def;
    }
    return nullptr;
}

IParamBlock2* CreateHostParamBlock(ParamBlockDesc2* desc, ReferenceMaker*)
{
    return new HostParamBlock(desc);
}
