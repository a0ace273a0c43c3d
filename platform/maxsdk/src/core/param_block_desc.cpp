/*
 * Builds a parameter block descriptor from a variadic tag list and registers it with its owning
 * ClassDesc2. The list holds a reference number if P_AUTO_CONSTRUCT is set and five dialog fields
 * if P_AUTO_UI is set. Then come parameter records: id, internal name, type, flags and local name,
 * then p_default or p_range values up to p_end. A further p_end closes the list. Anything the
 * parser does not expect stops the process, because a varargs list cannot be brought back into
 * step.
 */
#include "iparamb2.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// A tag the stand-in does not know means the argument list can no longer be read safely.
[[noreturn]] void FailTagList(const char* what, int value)
{
    std::fprintf(stderr, "ParamBlockDesc2: %s %d in the tag list\n", what, value);
    std::abort();
}

double ReadNumber(va_list& args, ParamType2 type)
{
    // Float values arrive promoted to double, and every other type is read as an int, so a
    // float-typed value must be passed as a floating literal (2.0f, not 2).
    return type == TYPE_FLOAT ? va_arg(args, double) : static_cast<double>(va_arg(args, int));
}

} // namespace

ParamBlockDesc2::ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName, ClassDesc2* owner,
                                 int blockFlags, ...)
    : ID(id), int_name(internalName), local_name(localName), cd(owner), flags(blockFlags)
{
    va_list args;
    va_start(args, blockFlags);
    if (flags & P_AUTO_CONSTRUCT) ref_no = va_arg(args, int);
    if (flags & P_AUTO_UI) {
        dlg_template = va_arg(args, int);
        title = va_arg(args, int);
        flag_mask = va_arg(args, int);
        rollup_flags = va_arg(args, int);
        dlgProc = va_arg(args, ParamMap2UserDlgProc*);
    }
    // Example: 7, name, TYPE_FLOAT, 0, 12, p_default, 1.5, p_range, 0.0, 10.0, p_end, p_end yields
    // one ParamDef with id 7, default 1.5 and range 0 to 10.
    for (int paramId = va_arg(args, int); paramId != p_end; paramId = va_arg(args, int)) {
        if (paramId < 0) FailTagList("parameter id expected, got", paramId);
        ParamDef def;
        def.id = static_cast<ParamID>(paramId);
        def.int_name = va_arg(args, const MCHAR*);
        def.type = static_cast<ParamType2>(va_arg(args, int));
        def.flags = va_arg(args, int);
        def.local_name = va_arg(args, int);
        for (int tag = va_arg(args, int); tag != p_end; tag = va_arg(args, int)) {
            if (tag == p_default) {
                def.def = ReadNumber(args, def.type);
            } else if (tag == p_range) {
                def.hasRange = true;
                def.rangeLow = ReadNumber(args, def.type);
                def.rangeHigh = ReadNumber(args, def.type);
            } else {
                FailTagList("unknown parameter tag", tag);
            }
        }
        paramdefs.push_back(def);
    }
    va_end(args);
    // Registration comes last, after the whole list has been read, so the owner only receives
    // complete descriptors.
    if (cd) cd->AddParamBlockDesc(this);
}

// Linear search; with duplicate ids the first definition wins.
const ParamDef* ParamBlockDesc2::GetParamDef(ParamID id) const
{
    for (const ParamDef& def : paramdefs) {
        if (def.id == id) return &def;
    }
    return nullptr;
}
