/*
 * Drives a class's parameter block descriptors. The host installs a block factory with
 * SetParamBlockFactory. MakeAutoParamBlocks then builds a block for each P_AUTO_CONSTRUCT
 * descriptor and installs it as the owner's reference ref_no. BeginEditParams opens a
 * command-panel map for each P_AUTO_UI descriptor and records it in openMaps_ against the edited
 * object, and EndEditParams destroys every map recorded for that object.
 */
#include "iparamb2.h"
#include "iparamm2.h"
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
    // Without an installed factory this does nothing, so SetParamBlockFactory must run before any
    // owner asks for its blocks.
    if (!paramBlockFactory || !owner) return;
    for (ParamBlockDesc2* desc : pbDescs_) {
        if (!(desc->flags & P_AUTO_CONSTRUCT)) continue;
        if (IParamBlock2* block = paramBlockFactory(desc, owner)) owner->ReplaceReference(desc->ref_no, block);
    }
}

void ClassDesc2::BeginEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG, Animatable*)
{
    if (!ip || !obj) return;
    for (ParamBlockDesc2* desc : pbDescs_) {
        if (!(desc->flags & P_AUTO_UI)) continue;
        IParamMap2* map = CreateCPParamMap2(obj->GetParamBlockByID(desc->ID), ip, HInstance(),
                                            MAKEINTRESOURCE(desc->dlg_template), GetRsrcString(desc->title),
                                            static_cast<DWORD>(desc->rollup_flags), desc->dlgProc);
        // A map that fails to open is skipped rather than recorded, so EndEditParams never sees
        // it.
        if (map) openMaps_.emplace_back(obj, map);
    }
}

void ClassDesc2::EndEditParams(IObjParam*, ReferenceMaker* obj, ULONG, Animatable*)
{
    for (auto open = openMaps_.begin(); open != openMaps_.end();) {
        if (open->first != obj) {
            ++open;
            continue;
        }
        IParamMap2* map = open->second;
        // erase returns the next entry, which keeps the walk valid, and the entry is gone from
        // openMaps_ before its map is destroyed.
        open = openMaps_.erase(open);
        DestroyCPParamMap2(map);
    }
}
