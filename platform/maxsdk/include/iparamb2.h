#pragma once
// Parameter blocks: a descriptor (one per class) lists the parameters; each object owns a block of values.
#include <utility>
#include <vector>
#include "maxapi.h"
#include "plugapi.h"

class ParamMap2UserDlgProc;
class IParamMap2;
class ClassDesc2;
typedef short ParamID;
typedef int StringResID;

enum ParamType2 { TYPE_FLOAT = 0, TYPE_INT = 1, TYPE_BOOL = 4 };

// Block flags.
#define P_AUTO_CONSTRUCT 0x0001
#define P_AUTO_UI        0x0002
// Parameter flags.
#define P_ANIMATABLE     0x0001

// Tags of the descriptor's argument list. Negative, so they never collide with a parameter id.
enum ParamTags { p_end = -1000, p_default, p_range };

struct ParamDef {
    ParamID id = 0;
    const MCHAR* int_name = nullptr;
    ParamType2 type = TYPE_FLOAT;
    int flags = 0;
    StringResID local_name = 0;
    // Floats keep the double the descriptor was given; ints keep the int.
    double def = 0.0;
    bool hasRange = false;
    double rangeLow = 0.0;
    double rangeHigh = 0.0;
};

class ParamBlockDesc2 : public MaxHeapOperators {
public:
    // The host's tag-list form: block id, internal name, local name, owner, flags, then for P_AUTO_CONSTRUCT the
    // reference number, for P_AUTO_UI the dialog id, title, flag mask, rollup flags and user dialog procedure,
    // then each parameter (id, internal name, type, flags, local name, tags ..., p_end), and a closing p_end.
    // Floats arrive as doubles, as every float passed through "..." does. The descriptor attaches itself to `cd`.
    ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName, ClassDesc2* cd, int flags, ...);

    const ParamDef* GetParamDef(ParamID id) const;
    int Count() const { return static_cast<int>(paramdefs.size()); }

    BlockID ID;
    const MCHAR* int_name;
    StringResID local_name;
    ClassDesc2* cd;
    int flags;
    int ref_no = 0;
    int dlg_template = 0;
    StringResID title = 0;
    int flag_mask = 0;
    int rollup_flags = 0;
    ParamMap2UserDlgProc* dlgProc = nullptr;
    std::vector<ParamDef> paramdefs;
};

class IParamBlock2 : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
    // Each getter leaves `value` as it was when it has nothing to write (unknown id or wrong type) and says FALSE.
    virtual BOOL GetValue(ParamID id, TimeValue t, float& value, Interval& valid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, int& value, Interval& valid, int tabIndex = 0) = 0;
    // Values outside a parameter's range are kept as given: ranges bound the user interface, not the block.
    virtual BOOL SetValue(ParamID id, TimeValue t, float value, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, int value, int tabIndex = 0) = 0;
    virtual BlockID ID() = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
};

class ClassDesc2 : public ClassDesc {
public:
    void AddParamBlockDesc(ParamBlockDesc2* desc) { pbDescs_.push_back(desc); }
    int NumParamBlockDescs() const { return static_cast<int>(pbDescs_.size()); }
    ParamBlockDesc2* GetParamBlockDesc(int i) { return pbDescs_[static_cast<size_t>(i)]; }
    ParamBlockDesc2* GetParamBlockDescByID(BlockID id);
    // Creates a block for every P_AUTO_CONSTRUCT descriptor and makes it `owner`'s reference ref_no.
    virtual void MakeAutoParamBlocks(ReferenceMaker* owner);
    // Opens a rollup (a parameter map) for `obj`'s block of every P_AUTO_UI descriptor, from the descriptor's dialog
    // template of HInstance(), titled by its string, run by its user dialog procedure; EndEditParams closes the
    // rollups opened for `obj`.
    void BeginEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* next) override;
private:
    std::vector<ParamBlockDesc2*> pbDescs_;
    std::vector<std::pair<ReferenceMaker*, IParamMap2*>> openMaps_;
};
