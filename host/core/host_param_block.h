#pragma once
// The host's parameter block: one value per parameter of its descriptor, not animated (the headless host
// keeps one value for all times). Every SetValue tells the block's dependents, as the real host does.
#include <iparamb2.h>
#include <vector>

class HostParamBlock : public IParamBlock2 {
public:
    explicit HostParamBlock(ParamBlockDesc2* desc);

    BOOL GetValue(ParamID id, TimeValue t, float& value, Interval& valid, int tabIndex = 0) override;
    BOOL GetValue(ParamID id, TimeValue t, int& value, Interval& valid, int tabIndex = 0) override;
    BOOL SetValue(ParamID id, TimeValue t, float value, int tabIndex = 0) override;
    BOOL SetValue(ParamID id, TimeValue t, int value, int tabIndex = 0) override;
    BlockID ID() override { return desc_->ID; }
    ParamBlockDesc2* GetDesc() override { return desc_; }
    RefTargetHandle Clone(RemapDir& remap) override;
    // The values as one chunk of (id, type, value) entries; loading restores them without notifying anyone,
    // and ignores entries the descriptor does not know (a block saved by another version of the class). A chunk
    // that ends inside an entry is damaged: the load fails.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // Parameter access by internal name, for session scripts; false when the name is unknown.
    const ParamDef* FindByName(const std::wstring& name) const;

private:
    struct Slot {
        float f = 0.0f;
        int i = 0;
    };
    Slot* Find(ParamID id, ParamType2 wantedType);

    ParamBlockDesc2* desc_;
    std::vector<Slot> slots_;
};

// Installed as the SDK's factory so ClassDesc2::MakeAutoParamBlocks creates host blocks.
IParamBlock2* CreateHostParamBlock(ParamBlockDesc2* desc, ReferenceMaker* owner);
