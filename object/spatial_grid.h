#pragma once
// Hash grid over instance positions: answers "is any instance strictly closer than r to p?" without
// visiting every instance.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "instance_record.h"

class SpatialGrid {
public:
    SpatialGrid() = default;

    // Replaces the whole content; a wanted cell size of 0.01 or less (or NaN) gives cells of edge 1.
    void Rebuild(const std::vector<InstanceRecord>& instances, float wantedCellSize);
    // Registers index in the cell of p. The caller keeps `positions` in step.
    void Insert(const Point3& p, int index);
    bool AnyWithin(const Point3& p, float radius) const;

    static uint64_t CellKey(int32_t cx, int32_t cy, int32_t cz);
    int32_t CellIndex(float coordinate) const;

    float cellSize = 1.0f;
    float invCellSize = 1.0f;
    std::unordered_map<uint64_t, std::vector<int>> cells;
    std::vector<Point3> positions;

private:
    bool AnyWithinByScan(const Point3& p, float radius) const;
};
