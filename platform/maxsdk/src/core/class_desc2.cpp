#include "iparamb2.h"
#include "maxsdk_host.h"

namespace {
ParamBlockFactory paramBlockFactory = nullptr;
}

void SetParamBlockFactory(ParamBlockFactory factory)
{
    paramBlockFactory = factory;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByID(BlockID id)
{
    for (ParamBlockDesc2* desc : pbDescs_) {
        if (desc->ID == id) return desc;
    }
    return nullptr;
}

void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner)
{
    if (!paramBlockFactory || !owner) return;
    for (ParamBlockDesc2* desc : pbDescs_) {
        if (!(desc->flags & P_AUTO_CONSTRUCT)) continue;
        if (IParamBlock2* block = paramBlockFactory(desc, owner)) owner->ReplaceReference(desc->ref_no, block);
    }
}
