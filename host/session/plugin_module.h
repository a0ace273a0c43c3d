#pragma once
// The plug-in module as the host loads it: LoadLibraryW (which runs DllMain), then the Lib* exports.
#include <plugapi.h>
#include <string>

#include "core/narrow_text.h"

namespace verdigo::host {

class PluginModule {
public:
    // Throws std::runtime_error naming the module and what was missing.
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const MCHAR* Description() const { return description_(); }
    ULONG Version() const { return version_(); }
    int NumberClasses() const { return numberClasses_(); }
    ClassDesc* Class(int index) const { return classDesc_(index); }
    // The first class whose super class and class id match, or null.
    ClassDesc* FindClass(SClass_ID superClass, const Class_ID& id) const;

private:
    HMODULE module_ = nullptr;
    const MCHAR* (*description_)() = nullptr;
    int (*numberClasses_)() = nullptr;
    ClassDesc* (*classDesc_)(int) = nullptr;
    ULONG (*version_)() = nullptr;
    int (*initialize_)() = nullptr;
    int (*shutdown_)() = nullptr;
};

} // namespace verdigo::host
