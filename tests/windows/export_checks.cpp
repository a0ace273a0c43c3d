// The module's face to the host: six exports with fixed ordinals, and the class descriptor behind them.
#include <windows.h>
#include <plugapi.h>

#include <cwchar>

#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

using LibDescriptionFn = const wchar_t* (*)();
using LibIntFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int);
using LibVersionFn = ULONG (*)();

// CheckExportTable requires that lookup by this ordinal and lookup by this name give the same
// non-null address.
struct Export {
    WORD ordinal;
    const char* name;
};
const Export kExports[] = {
    {1, "LibDescription"}, {2, "LibNumberClasses"}, {3, "LibClassDesc"},
    {4, "LibVersion"},     {5, "LibInitialize"},    {6, "LibShutdown"},
};
// The lookup for the ordinal right after the six must find nothing.
const WORD kFirstUnusedOrdinal = 7;
const ULONG kMaxSdkVersion = 0x59D83900;
const Class_ID kClassId(0x46A11A7E, 0x20260505);
const SClass_ID kGeomObjectSuperClass = 0x10;

// MAKEINTRESOURCEA puts the ordinal in the low word of the name pointer, which GetProcAddress
// takes as a lookup by ordinal.
FARPROC ByOrdinal(HMODULE module, WORD ordinal)
{
    return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
}

// Returns null when the ordinal is absent, so each caller tests the result before calling it.
template <typename Fn>
Fn ExportAt(HMODULE module, WORD ordinal)
{
    // FARPROC is a placeholder type: the export's real signature is the caller's to know.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(ByOrdinal(module, ordinal)));
}

void CheckExportTable(HMODULE module)
{
    for (const Export& e : kExports) {
        const FARPROC byOrdinal = ByOrdinal(module, e.ordinal);
        Check(byOrdinal && byOrdinal == GetProcAddress(module, e.name),
              Format("ordinal %u is %s", e.ordinal, e.name));
    }
    Check(!ByOrdinal(module, kFirstUnusedOrdinal), Format("ordinal %u is absent", kFirstUnusedOrdinal));
    // The entry point is found through the module header, not the export table, so exporting it is
    // not needed.
    Check(!GetProcAddress(module, "DllMain"), "DllMain is not exported");
}

void CheckExportResults(HMODULE module)
{
    auto description = ExportAt<LibDescriptionFn>(module, 1);
    // Each export is called only when found, so a missing one fails its own check instead of
    // crashing the run.
    const wchar_t* text = description ? description() : nullptr;
    Check(text && std::wcscmp(text, L"Verdigo Tool - Scatter Painting Geometry Object") == 0,
          "LibDescription names the plug-in", Narrow(text));

    auto numberClasses = ExportAt<LibIntFn>(module, 2);
    Check(numberClasses && numberClasses() == 1, "LibNumberClasses is 1");

    auto version = ExportAt<LibVersionFn>(module, 4);
    const ULONG versionValue = version ? version() : 0;
    Check(versionValue == kMaxSdkVersion, "LibVersion is 0x59D83900", Format("0x%08lX", versionValue));

    // Ordinals 5 and 6 are LibInitialize and LibShutdown; each is called once here, in that order,
    // and must return TRUE.
    for (WORD ordinal : {WORD(5), WORD(6)}) {
        auto call = ExportAt<LibIntFn>(module, ordinal);
        Check(call && call() == TRUE, Format("ordinal %u returns TRUE", ordinal));
    }
}

void CheckClassDescriptor(HMODULE module)
{
    auto classDesc = ExportAt<LibClassDescFn>(module, 3);
    // Without LibClassDesc there is nothing to query, so the function stops after recording the
    // failure.
    if (!classDesc) return Check(false, "LibClassDesc is callable");
    ClassDesc* desc = classDesc(0);
    Check(desc && desc == classDesc(0), "LibClassDesc(0) returns the same descriptor each time");
    // Only index 0 names a class, since LibNumberClasses must be 1.
    Check(!classDesc(1) && !classDesc(-1), "LibClassDesc(1) and LibClassDesc(-1) return NULL");
    // When there is no descriptor, the checks below would dereference null, so they are skipped.
    if (!desc) return;
    Check(std::wcscmp(desc->ClassName(), L"Verdigo Tool") == 0, "descriptor ClassName",
          Narrow(desc->ClassName()));
    Check(std::wcscmp(desc->Category(), L"Verdigo Tool") == 0, "descriptor Category", Narrow(desc->Category()));
    Check(desc->InternalName() && std::wcscmp(desc->InternalName(), L"VerdigoTool") == 0,
          "descriptor InternalName", Narrow(desc->InternalName()));
    Check(desc->IsPublic() == TRUE, "descriptor IsPublic");
    Check(desc->SuperClassID() == kGeomObjectSuperClass, "descriptor SuperClassID is GEOMOBJECT_CLASS_ID");
    Check(desc->ClassID() == kClassId, "descriptor ClassID",
          Format("(0x%08X, 0x%08X)", unsigned(desc->ClassID().PartA()), unsigned(desc->ClassID().PartB())));
    // The descriptor must hold the same handle the loader gave for the module.
    Check(desc->HInstance() == module, "descriptor HInstance is the module handle");
}

} // namespace

void CheckExports(HMODULE module)
{
    // The table is checked before any export is called, so a failure in a wrong table shows up
    // ahead of any failures in the calls it causes.
    CheckExportTable(module);
    CheckExportResults(module);
    CheckClassDescriptor(module);
}
