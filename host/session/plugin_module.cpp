/*
 * Loads a plug-in DLL and binds its six Lib* exports to typed function pointers, then calls them
 * in a fixed order before any class is looked up. The destructor calls LibShutdown and frees the
 * module. A failure while loading frees the module again before the constructor throws.
 */
#include "session/plugin_module.h"

#include <win32_host.h>

#include <stdexcept>

namespace verdigo::host {

namespace {

template <class Function>
Function Export(HMODULE module, const char* name, const std::string& path)
{
    FARPROC address = GetProcAddress(module, name);
    // A missing export throws, naming the module path and the export; the catch below frees the
    // module.
    if (!address) throw std::runtime_error("module " + path + " does not export " + name);
    // Through void (*)(), the function pointer type that converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

} // namespace

PluginModule::PluginModule(const std::string& path)
{
    module_ = LoadLibraryW(Win32WideFromUtf8(path).c_str());
    if (!module_) throw std::runtime_error("cannot load module " + path);
    try {
        description_ = Export<decltype(description_)>(module_, "LibDescription", path);
        numberClasses_ = Export<decltype(numberClasses_)>(module_, "LibNumberClasses", path);
        classDesc_ = Export<decltype(classDesc_)>(module_, "LibClassDesc", path);
        version_ = Export<decltype(version_)>(module_, "LibVersion", path);
        initialize_ = Export<decltype(initialize_)>(module_, "LibInitialize", path);
        shutdown_ = Export<decltype(shutdown_)>(module_, "LibShutdown", path);
    } catch (...) {
        FreeLibrary(module_);
        throw;
    }
    // The order in which the real host reads a plug-in.
    version_();
    numberClasses_();
    description_();
    // A zero from LibInitialize counts as refusal: the module is freed without a call to
    // LibShutdown.
    if (!initialize_()) {
        FreeLibrary(module_);
        throw std::runtime_error("module " + path + " refused LibInitialize");
    }
    classDesc_(0);
}

PluginModule::~PluginModule()
{
    shutdown_();
    FreeLibrary(module_);
}

ClassDesc* PluginModule::FindClass(SClass_ID superClass, const Class_ID& id) const
{
    // Asks the module for the class count and for each descriptor on every call, skipping null
    // descriptors.
    for (int i = 0; i < NumberClasses(); ++i) {
        ClassDesc* desc = Class(i);
        if (desc && desc->SuperClassID() == superClass && desc->ClassID() == id) return desc;
    }
    return nullptr;
}

} // namespace verdigo::host
