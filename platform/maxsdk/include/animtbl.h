#pragma once
// The root of everything the host animates, saves and shows in its panels.
#include <windows.h>
#include "baseinterface.h"
#include "strclass.h"

class IObjParam;
class IParamBlock2;
class ISave;
class ILoad;
typedef short BlockID;
typedef int IOResult;
#define IO_OK    0
#define IO_END   1
#define IO_ERROR 2

#define GEOMOBJECT_CLASS_ID 0x00000010
#define HELPER_CLASS_ID     0x00000070
#define PARAMETER_BLOCK2_CLASS_ID 0x00000082

// Flags of BeginEditParams (the object is being created) and EndEditParams (its rollups go).
#define BEGIN_EDIT_CREATE (1 << 0)
#define END_EDIT_REMOVEUI (1 << 0)

class Animatable : public InterfaceServer {
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    ~Animatable() override = default;

    virtual void DeleteThis() { delete this; }
    virtual void GetClassName(MSTR& name) { name = _M(""); }
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() { return Class_ID(0, 0); }

    // The host opens an object's rollups when the user starts editing it and closes them when the editing ends,
    // always in pairs on the user-interface thread; `prev` and `next` are the objects edited before and after.
    virtual void BeginEditParams(IObjParam*, ULONG, Animatable*) {}
    virtual void EndEditParams(IObjParam*, ULONG, Animatable*) {}

    using InterfaceServer::GetInterface;
    // Numeric interface ids predate Interface_ID; renderers still ask objects for their services this way.
    virtual void* GetInterface(ULONG) { return nullptr; }

    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int) { return nullptr; }
    virtual MSTR SubAnimName(int) { return MSTR(); }

    virtual int NumParamBlocks() { return 0; }
    virtual IParamBlock2* GetParamBlock(int) { return nullptr; }
    virtual IParamBlock2* GetParamBlockByID(BlockID) { return nullptr; }

    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
};
