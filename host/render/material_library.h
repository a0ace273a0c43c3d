#pragma once
// The host's materials by name. The plug-in and the renderer only pass material pointers around; the host
// alone knows what they designate.
#include <max.h>
#include <map>
#include <memory>
#include <string>

class MaterialLibrary {
public:
    // The material of this name, created on first use; the same pointer for every later request.
    Mtl* Material(const std::string& name);
    // The name of a material of this library; empty for null or a foreign pointer.
    std::string NameOf(const Mtl* material) const;

private:
    std::map<std::string, std::unique_ptr<std::string>> materials_;
};
