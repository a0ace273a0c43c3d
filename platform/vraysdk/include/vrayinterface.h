#pragma once
// Plug-ins and their interfaces: a plug-in (PluginBase) answers interface ids with PluginInterface
// sub-objects and keeps a list of interfaces that others register on it.
#include <vector>

#include "vraybase.h"

namespace VUtils {

class PluginBase;

// Interface ids and names the renderer asks for.
constexpr InterfaceID EXT_SURFACE_INFO = 0x77790010;
constexpr const char* EXT_SURFACE_INFO_NAME = "EXT_SURFACE_INFO";
constexpr InterfaceID EXT_DEFAULT_SHADE_DATA = 0xFFFF0002;
constexpr const char* EXT_DEFAULT_SHADE_DATA_NAME = "EXT_DEFAULT_SHADE_DATA";
constexpr InterfaceID EXT_MAPPED_SURFACE = 0x77780010;
constexpr const char* EXT_MAPPED_SURFACE_NAME = "EXT_MAPPED_SURFACE";
constexpr InterfaceID EXT_SURFACE_USER_ATTRIBUTES = 0x785931E9;
constexpr const char* EXT_SURFACE_USER_ATTRIBUTES_NAME = "EXT_SURFACE_USER_ATTRIBUTES";
constexpr InterfaceID EXT_DEFAULT_SHADE_INSTANCE = 0xFFFF0001;
constexpr const char* EXT_DEFAULT_SHADE_INSTANCE_NAME = "EXT_DEFAULT_SHADE_INSTANCE";
constexpr InterfaceID EXT_OBJECT_SHADE_INSTANCE = 0x77915061;
constexpr const char* EXT_OBJECT_SHADE_INSTANCE_NAME = "EXT_OBJECT_SHADE_INSTANCE";
constexpr InterfaceID EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS = 0x7894B129;
constexpr const char* EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS_NAME = "EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS";
constexpr InterfaceID VRENDER_PARENT_TRANSFORM4_EXT = 0x2018191203;
constexpr const char* VRENDER_PARENT_TRANSFORM4_EXT_NAME = "VRENDER_PARENT_TRANSFORM4_EXT";
// The render-wide instancing context that the core may carry; a source render object receives it
// with every render instance it creates for an instancer.
constexpr InterfaceID EXT_INSTANCER_CONTEXT = 0x78A554FC;

class PluginInterface {
public:
    virtual ~PluginInterface() = default;
    virtual InterfaceID getInterfaceID() const = 0;
    // The plug-in this interface belongs to; null for a free-standing interface.
    virtual PluginBase* getPlugin() { return nullptr; }
    virtual const char* getInterfaceName() const = 0;
    // Hands the interface back to its plug-in when the caller is done with it.
    virtual void releaseInterface();
};

class PluginBase {
public:
    PluginBase() = default;
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;
    // Deletes the registered interfaces added as owned.
    virtual ~PluginBase();

    // Registers an interface; with owned non-zero the plug-in deletes it when it goes.
    void addInterface(PluginInterface* iface, int owned);
    // Unregisters without deleting.
    void removeInterface(PluginInterface* iface);
    // The interface with this id, or null. The default searches the registered list, first added first.
    virtual PluginInterface* newInterface(InterfaceID id);
    virtual void releaseInterface(PluginInterface*) {}

private:
    struct Entry {
        PluginInterface* iface;
        int owned;
    };
    std::vector<Entry> interfaces_;
};

} // namespace VUtils
