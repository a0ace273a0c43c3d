#include "spatial_grid.h"

#include <cmath>

namespace {

const float kSmallestCellSize = 0.01f;
const uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
const uint64_t kFnvPrime = 0x100000001B3ull;

// Squared distance from p to q is below r squared.
bool StrictlyWithin(const Point3& p, const Point3& q, float radius)
{
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float dz = q.z - p.z;
    return dx * dx + dy * dy + dz * dz < radius * radius;
}

} // namespace

uint64_t SpatialGrid::CellKey(int32_t cx, int32_t cy, int32_t cz)
{
    uint64_t h = kFnvOffsetBasis;
    h = (h ^ static_cast<uint32_t>(cx)) * kFnvPrime;
    h = (h ^ static_cast<uint32_t>(cy)) * kFnvPrime;
    h = (h ^ static_cast<uint32_t>(cz)) * kFnvPrime;
    return h;
}

int32_t SpatialGrid::CellIndex(float coordinate) const
{
    // The product in single precision, as every cell computation does, so keys match wherever they are computed.
    const float cell = std::floor(coordinate * invCellSize);
    if (!(cell >= -2147483648.0f && cell < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(cell);
}

void SpatialGrid::Rebuild(const std::vector<InstanceRecord>& instances, float wantedCellSize)
{
    cells.clear();
    positions.clear();
    cellSize = wantedCellSize > kSmallestCellSize ? wantedCellSize : 1.0f;
    invCellSize = 1.0f / cellSize;
    positions.reserve(instances.size());
    for (size_t i = 0; i < instances.size(); ++i) {
        const Point3 position = instances[i].tm.GetTrans();
        positions.push_back(position);
        Insert(position, static_cast<int>(i));
    }
}

void SpatialGrid::Insert(const Point3& p, int index)
{
    cells[CellKey(CellIndex(p.x), CellIndex(p.y), CellIndex(p.z))].push_back(index);
}

bool SpatialGrid::AnyWithin(const Point3& p, float radius) const
{
    if (positions.empty()) return false;
    // The window of cells grows with the radius; once it would visit more cells than there are positions,
    // testing the positions directly gives the same answer sooner (and never overflows the window size).
    const double reach = static_cast<double>(std::ceil(radius * invCellSize)) + 1.0;
    if (!(reach >= 0.0)) return false;
    const double windowCells = (2.0 * reach + 1.0) * (2.0 * reach + 1.0) * (2.0 * reach + 1.0);
    if (windowCells > static_cast<double>(positions.size())) return AnyWithinByScan(p, radius);

    const int32_t n = static_cast<int32_t>(reach);
    const int32_t cx = CellIndex(p.x);
    const int32_t cy = CellIndex(p.y);
    const int32_t cz = CellIndex(p.z);
    for (int32_t dx = -n; dx <= n; ++dx) {
        for (int32_t dy = -n; dy <= n; ++dy) {
            for (int32_t dz = -n; dz <= n; ++dz) {
                const auto wrap = [](int32_t a, int32_t b) {
                    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
                };
                const auto cell = cells.find(CellKey(wrap(cx, dx), wrap(cy, dy), wrap(cz, dz)));
                if (cell == cells.end()) continue;
                for (int j : cell->second) {
                    if (StrictlyWithin(p, positions[static_cast<size_t>(j)], radius)) return true;
                }
            }
        }
    }
    return false;
}

bool SpatialGrid::AnyWithinByScan(const Point3& p, float radius) const
{
    for (const Point3& q : positions) {
        if (StrictlyWithin(p, q, radius)) return true;
    }
    return false;
}
