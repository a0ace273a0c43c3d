#pragma once
// Interface discovery: every host object and function-published interface answers GetInterface by Interface_ID.
#include "maxheap.h"
#include "maxtypes.h"

#define BASEINTERFACE_ID     Interface_ID(0, 1)
#define FPINTERFACE_ID       Interface_ID(0, 2)
#define FPMIXININTERFACE_ID  Interface_ID(0, 3)
#define FPINTERFACEDESC_ID   Interface_ID(0, 4)

// Describes a function-published interface; only its id matters to the plug-in.
class FPInterfaceDesc : public MaxHeapOperators {
public:
    FPInterfaceDesc() = default;
    explicit FPInterfaceDesc(Interface_ID interfaceId) : id(interfaceId) {}
    Interface_ID id;
};

class BaseInterface : public MaxHeapOperators {
public:
    virtual ~BaseInterface() = default;
    virtual Interface_ID GetID() { return BASEINTERFACE_ID; }
    // The base answers its own id with itself and nothing else.
    virtual BaseInterface* GetInterface(Interface_ID id) { return id == BASEINTERFACE_ID ? this : nullptr; }
};

class InterfaceServer : public MaxHeapOperators {
public:
    virtual ~InterfaceServer() = default;
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }
};

class FPInterface : public BaseInterface {
public:
    // The descriptor of interfaces that publish no functions.
    static FPInterfaceDesc nullInterface;
    virtual FPInterfaceDesc* GetDesc() = 0;
    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == FPINTERFACE_ID) return this;
        if (id == FPINTERFACEDESC_ID) return reinterpret_cast<BaseInterface*>(GetDesc());
        return BaseInterface::GetInterface(id);
    }
};

// A mix-in interface is implemented by the object itself rather than by a separate static instance.
class FPMixinInterface : public FPInterface {
public:
    virtual FPInterfaceDesc* GetDescByID(Interface_ID) { return &nullInterface; }
    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == FPMIXININTERFACE_ID) return this;
        return FPInterface::GetInterface(id);
    }
};
