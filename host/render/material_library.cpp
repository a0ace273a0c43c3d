/*
 * Each material pointer is the address of its name string held in the map, and NameOf finds a name
 * by comparing these addresses.
 */
#include "render/material_library.h"

Mtl* MaterialLibrary::Material(const std::string& name)
{
    std::unique_ptr<std::string>& slot = materials_[name];
    if (!slot) slot = std::make_unique<std::string>(name);
    return reinterpret_cast<Mtl*>(slot.get());
}

std::string MaterialLibrary::NameOf(const Mtl* material) const
{
    for (const auto& [name, stored] : materials_) {
        if (reinterpret_cast<const Mtl*>(stored.get()) == material) return name;
    }
    return std::string();
}
