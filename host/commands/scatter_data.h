#pragma once
// The scatter object's own scene data (source and surface handles, instance records) as the host sees it: read
// through the object's Save and written back through its Load and post-load step, the same calls a scene file
// makes. Session scripts use it to set up and check instances before the painting tools drive the object.
#include <max.h>
#include <cstdint>
#include <vector>

namespace verdigo::host {

struct ScatterInstance {
    Point3 rows[4];
    int32_t sourceIndex = 0;
    Point3 boundsMin;
    Point3 boundsMax;
    Point3 color;
};

struct ScatterData {
    std::vector<uint32_t> sources;
    std::vector<uint32_t> surfaces;
    std::vector<ScatterInstance> instances;
};

ScatterData ReadScatterData(Object& object);
// Hands the data to the object as a scene load would, then runs the post-load callbacks it registers.
void WriteScatterData(Object& object, const ScatterData& data);

} // namespace verdigo::host
