#pragma once
// The host's primitive meshes, in the object's own space as the real host builds them: box and cylinder stand on
// z = 0 centred on the z axis, the sphere is centred on the origin, the plane lies in z = 0 centred on the origin.
#include <mesh.h>

namespace verdigo::host {

// The most segments (or sides) a primitive takes in each direction: a million triangles at most.
constexpr int kMostPrimitiveSegments = 1024;
constexpr int kFewestSphereSegments = 4;
constexpr int kFewestCylinderSides = 3;

Mesh MakeBoxMesh(float width, float length, float height);
// `segments` around the equator (fewer count as kFewestSphereSegments); half as many bands from pole to pole.
Mesh MakeSphereMesh(float radius, int segments);
// `sides` around the axis (fewer count as kFewestCylinderSides), closed by two caps.
Mesh MakeCylinderMesh(float radius, float height, int sides);
// A grid of widthSegments x lengthSegments quads (each at least 1), two triangles per quad, facing +z.
Mesh MakePlaneMesh(float width, float length, int widthSegments, int lengthSegments);

} // namespace verdigo::host
