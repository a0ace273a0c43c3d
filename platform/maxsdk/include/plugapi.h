#pragma once
// Class descriptors: how the host learns a plug-in's classes and creates their objects.
#include "ref.h"

#define ACCESS_LEVEL_PUBLIC 1

class ClassDesc : public MaxHeapOperators {
public:
    virtual ~ClassDesc() = default;
    virtual int IsPublic() = 0;
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    virtual const MCHAR* InternalName() { return nullptr; }
    virtual HINSTANCE HInstance() { return nullptr; }
    // String `id` of the string table of HInstance(), or NULL when the module has no such
    // string. The text stays valid for the life of the process.
    virtual const MCHAR* GetRsrcString(INT_PTR id);
    virtual void BeginEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}
    virtual void EndEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}
};
