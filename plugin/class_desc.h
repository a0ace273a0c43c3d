/*
 * Describes the scatter object to the host as a public geometry object class with a fixed class
 * ID, and Create builds its instances.
 */
#pragma once
// The one class the module offers: the scatter object.
#include <iparamb2.h>

#define MPAINTER_CLASS_ID Class_ID(0x46A11A7E, 0x20260505)

extern HINSTANCE hInstance;

class MPainterClassDesc : public ClassDesc2 {
public:
    ~MPainterClassDesc() override = default;
    int IsPublic() override { return TRUE; }
    void* Create(BOOL loading) override;
    const MCHAR* ClassName() override { return _M("Verdigo Tool"); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return MPAINTER_CLASS_ID; }
    const MCHAR* Category() override { return _M("Verdigo Tool"); }
    const MCHAR* InternalName() override { return _M("VerdigoTool"); }
    // Null until DllMain stores the module handle on process attach.
    HINSTANCE HInstance() override { return hInstance; }
};

extern MPainterClassDesc mpainterClassDesc;
