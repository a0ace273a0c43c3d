#pragma once
// An object's triangle mesh at a time, as the host's commands read it: through the object's conversion to a mesh
// object, which is a new object unless the object is a mesh object already, and goes with this one.
#include <max.h>
#include <new>
#include <triobj.h>

namespace verdigo::host {

// A mesh that an object offers and then does not give (a conversion or render mesh that comes back null) is one it
// could not make room for: the line that asked for it fails "out of memory", as when the host's own allocation fails.
template <class T>
T* RequireMade(T* made)
{
    if (!made) throw std::bad_alloc();
    return made;
}

class ConvertedMesh {
public:
    ConvertedMesh(Object& object, TimeValue t)
        : object_(object),
          converted_(object.CanConvertToType(triObjectClassID)
                         ? RequireMade(static_cast<TriObject*>(object.ConvertToType(t, triObjectClassID)))
                         : nullptr)
    {
    }
    ~ConvertedMesh()
    {
        if (converted_ && converted_ != &object_) converted_->DeleteThis();
    }
    ConvertedMesh(const ConvertedMesh&) = delete;
    ConvertedMesh& operator=(const ConvertedMesh&) = delete;

    // Null when the object has no conversion to a mesh.
    const Mesh* Get() const { return converted_ ? &converted_->GetMesh() : nullptr; }

private:
    Object& object_;
    TriObject* converted_;
};

} // namespace verdigo::host
