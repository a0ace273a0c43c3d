/*
 * Holds one untimed value per parameter of a ParamBlockDesc2, in slots indexed like the
 * descriptor's paramdefs, with floats in a slot's f and every other type in its i. Getters and
 * setters reach a slot by id and type through Find, and setters then notify dependents. Save
 * writes all values as fixed 12-byte entries in one chunk; Load reads them back through the same
 * lookup, passing over entries whose id or type the descriptor does not match.
 */
#include "core/host_param_block.h"

#include <cstring>
#include <ioapi.h>

HostParamBlock::HostParamBlock(ParamBlockDesc2* desc) : desc_(desc), slots_(desc->paramdefs.size())
{
    for (size_t k = 0; k < desc->paramdefs.size(); ++k) {
        const ParamDef& def = desc->paramdefs[k];
        if (def.type == TYPE_FLOAT) {
            // Each slot starts at its parameter's default, converted to the slot's kind.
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
        // Only float versus not-float is compared, so a TYPE_BOOL parameter is read and set
        // through the int overloads; the first def with the id decides, and a kind mismatch gives
        // null.
        return isFloat == (wantedType == TYPE_FLOAT) ? &slots_[k] : nullptr;
    }
    return nullptr;
}

BOOL HostParamBlock::GetValue(ParamID id, TimeValue, float& value, Interval& valid, int)
{
    Slot* slot = Find(id, TYPE_FLOAT);
    if (!slot) return FALSE;
    value = slot->f;
    // One value serves every time, so it is valid for ever.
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
    // Dependents are told after the store, so anything they read back sees the new value.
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

namespace {
const WORD kValuesChunk = 0x0001;

bool IsParamType(uint32_t stored)
{
    // The only stored types that Load lets reach Find.
    for (ParamType2 type : {TYPE_FLOAT, TYPE_INT, TYPE_BOOL}) {
        if (stored == static_cast<uint32_t>(type)) return true;
    }
    return false;
}

struct StoredValue {
    // Three 32-bit fields, so each entry is 12 bytes.
    uint32_t id;
    uint32_t type;
    uint32_t bits;
};
} // namespace

IOResult HostParamBlock::Save(ISave* isave)
{
    isave->BeginChunk(kValuesChunk);
    for (size_t k = 0; k < desc_->paramdefs.size(); ++k) {
        const ParamDef& def = desc_->paramdefs[k];
        // The bits are copied raw, so a float keeps its exact bit pattern and an int its value.
        StoredValue value{static_cast<uint32_t>(def.id), static_cast<uint32_t>(def.type), 0};
        if (def.type == TYPE_FLOAT) {
            std::memcpy(&value.bits, &slots_[k].f, sizeof(float));
        } else {
            std::memcpy(&value.bits, &slots_[k].i, sizeof(int));
        }
        ULONG written = 0;
        isave->Write(&value, sizeof value, &written);
    }
    isave->EndChunk();
    return IO_OK;
}

IOResult HostParamBlock::Load(ILoad* iload)
{
    // Each entry sets its parameter's slot, so a values chunk given again goes on from the first and nothing doubles.
    while (iload->OpenChunk() == IO_OK) {
        StoredValue value{};
        ULONG read = 0;
        // Entries are read until one comes up short: a 24-byte chunk yields 12, 12, then 0 bytes;
        // a 30-byte chunk yields 12, 12, then 6.
        while (iload->CurChunkID() == kValuesChunk && iload->Read(&value, sizeof value, &read) == IO_OK) {
            // A damaged file may hold any number as the type: only the types a parameter can have name a slot.
            if (!IsParamType(value.type)) continue;
            const auto type = static_cast<ParamType2>(value.type);
            Slot* slot = Find(static_cast<ParamID>(value.id), type);
            if (!slot) continue;
            if (type == TYPE_FLOAT) {
                std::memcpy(&slot->f, &value.bits, sizeof(float));
            } else {
                std::memcpy(&slot->i, &value.bits, sizeof(int));
            }
        }
        // Zero bytes means the chunk ended on an entry boundary; 6 of 12, as above, means it ended
        // inside one.
        if (read != 0 && read != sizeof value) return IO_ERROR;
        iload->CloseChunk();
    }
    return IO_OK;
}

RefTargetHandle HostParamBlock::Clone(RemapDir&)
{
    auto* copy = new HostParamBlock(desc_);
    // The copy takes the values directly, so neither block's dependents are notified.
    copy->slots_ = slots_;
    return copy;
}

const ParamDef* HostParamBlock::FindByName(const std::wstring& name) const
{
    for (const ParamDef& def : desc_->paramdefs) {
        // Parameters without an internal name are skipped.
        if (def.int_name && name == def.int_name) return &def;
    }
    return nullptr;
}

IParamBlock2* CreateHostParamBlock(ParamBlockDesc2* desc, ReferenceMaker*)
{
    return new HostParamBlock(desc);
}
