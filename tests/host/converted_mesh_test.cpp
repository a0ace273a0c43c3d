// The mesh the host's commands read from an object: a conversion made for the reading goes with it, the object
// itself never does, even when it is a mesh object already and is its own conversion.
#include "scene/converted_mesh.h"

#include <gtest/gtest.h>

#include "scene/mesh_object.h"

namespace verdigo::host {
namespace {

int deletions = 0;

struct CountedTriObject : TriObject {
    void DeleteThis() override { ++deletions; }
};

// Converts to a triangle object of its own, as the host's mesh objects do (here one that counts its deletions).
struct ConvertingObject : HostMeshObject {
    Object* ConvertToType(TimeValue, Class_ID) override { return &made; }
    CountedTriObject made;
};

TEST(ConvertedMesh, AConversionGoesWithItAndTheObjectStays)
{
    const struct {
        const char* name;
        bool isItsOwnConversion;
    } cases[] = {{"a mesh object of the host's", false}, {"a triangle object", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ConvertingObject converting;
        converting.made.mesh.setNumVerts(3);
        Object& object =
            row.isItsOwnConversion ? static_cast<Object&>(converting.made) : static_cast<Object&>(converting);
        deletions = 0;
        {
            const ConvertedMesh mesh(object, 0);
            ASSERT_NE(mesh.Get(), nullptr);
            EXPECT_EQ(mesh.Get()->getNumVerts(), 3);
        }
        EXPECT_EQ(deletions, row.isItsOwnConversion ? 0 : 1);
    }
}

// A conversion the object offers and then does not give is one it could not make room for: reading the mesh fails
// as an allocation that fails does. An object that offers none has no mesh to read.
TEST(ConvertedMesh, AnOfferedConversionThatGivesNothingRanOutOfMemory)
{
    struct NullConversion : HostMeshObject {
        int CanConvertToType(Class_ID) override { return offered; }
        Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }
        int offered = TRUE;
    } object;
    EXPECT_THROW(ConvertedMesh(object, 0), std::bad_alloc);
    object.offered = FALSE;
    EXPECT_EQ(ConvertedMesh(object, 0).Get(), nullptr);
}

} // namespace
} // namespace verdigo::host
