#include "verdigo_tool_object.h"

#include <cmath>

#include "axis_length.h"

namespace {
// Rows shorter than this keep their length when the orientation is taken.
const float kShortestOrientationRow = 1e-6f;

// Each pointer getter hands out the address of its own value on the calling thread, valid until the same getter
// runs again on that thread.
thread_local Point3 positionScratch;
thread_local Point3 speedScratch(0.0f, 0.0f, 0.0f);
thread_local Point3 orientationScratch;
thread_local Point3 scaleScratch;
thread_local Matrix3 tmScratch;

float RowLength(const Point3& row)
{
    return AxisLengthAsFloat(row.x, row.y, row.z);
}

// In single precision, as the host takes it; lengths near the top of the float range can add up past it while
// their mean is still a float, and only then is the mean taken in double precision.
float MeanRowLength(const Matrix3& tm)
{
    const float sum = RowLength(tm.GetRow(0)) + RowLength(tm.GetRow(1)) + RowLength(tm.GetRow(2));
    if (std::isfinite(sum)) return sum / 3.0f;
    double total = 0.0;
    for (int row = 0; row < 3; ++row) {
        const Point3 axis = tm.GetRow(row);
        total += AxisLength(axis.x, axis.y, axis.z);
    }
    return LengthAsFloat(total / 3.0);
}

// A row as the host makes it a unit row: multiplied by the reciprocal of its length, unless it is no longer than
// kShortestOrientationRow. The reciprocal of a length past the float range is zero, which would wipe the row out:
// such a row is divided by its length in double precision instead.
Point3 OrientationRow(const Point3& row)
{
    const float length = RowLength(row);
    if (!(length > kShortestOrientationRow)) return row;
    if (std::isfinite(length)) return row * (1.0f / length);
    const double exact = AxisLength(row.x, row.y, row.z);
    return Point3(static_cast<float>(row.x / exact), static_cast<float>(row.y / exact),
                  static_cast<float>(row.z / exact));
}

// The instance behind a particle index, or null for an index outside 0 .. count - 1.
const InstanceRecord* Particle(const std::vector<InstanceRecord>& instances, int i)
{
    return i >= 0 && i < static_cast<int>(instances.size()) ? &instances[static_cast<size_t>(i)] : nullptr;
}
}

FPInterfaceDesc* VerdigoToolObject::GetDescByID(Interface_ID)
{
    return &FPInterface::nullInterface;
}

bool VerdigoToolObject::UpdateParticles(INode*, TimeValue t)
{
    particleUpdateTime = t;
    return true;
}

TimeValue VerdigoToolObject::GetUpdateTime()
{
    return particleUpdateTime;
}

void VerdigoToolObject::GetUpdateInterval(TimeValue& start, TimeValue& finish)
{
    start = TIME_NegInfinity;
    finish = TIME_PosInfinity;
}

int VerdigoToolObject::NumParticles()
{
    return static_cast<int>(instances.size());
}

int VerdigoToolObject::GetParticleBornIndex(int i)
{
    return Particle(instances, i) ? i : 0;
}

bool VerdigoToolObject::HasParticleBornIndex(int bornIndex, int& index)
{
    if (!Particle(instances, bornIndex)) return false;
    index = bornIndex;
    return true;
}

INode* VerdigoToolObject::GetParticleGroup(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return nullptr;
    const int s = record->sourceIndex;
    if (s < 0 || s >= static_cast<int>(sourceHandles.size())) return nullptr;
    Interface* core = GetCOREInterface();
    return core ? core->GetINodeByHandle(sourceHandles[static_cast<size_t>(s)]) : nullptr;
}

Point3* VerdigoToolObject::GetParticlePositionByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return nullptr;
    positionScratch = record->tm.GetTrans();
    return &positionScratch;
}

Point3* VerdigoToolObject::GetParticleSpeedByIndex(int i)
{
    return Particle(instances, i) ? &speedScratch : nullptr;
}

Point3* VerdigoToolObject::GetParticleOrientationByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return nullptr;
    Matrix3 m = record->tm;
    for (int row = 0; row < 3; ++row) m.SetRow(row, OrientationRow(m.GetRow(row)));
    const AngAxis rotation{Quat(m)};
    orientationScratch = rotation.axis * rotation.angle;
    return &orientationScratch;
}

float VerdigoToolObject::GetParticleScaleByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return 1.0f;
    return MeanRowLength(record->tm);
}

float VerdigoToolObject::GetParticleScale(INode*, int)
{
    return 1.0f;
}

Point3* VerdigoToolObject::GetParticleScaleXYZByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return nullptr;
    const Matrix3& tm = record->tm;
    scaleScratch = Point3(RowLength(tm.GetRow(0)), RowLength(tm.GetRow(1)), RowLength(tm.GetRow(2)));
    return &scaleScratch;
}

Matrix3* VerdigoToolObject::GetParticleTMByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return nullptr;
    tmScratch = record->tm;
    return &tmScratch;
}

bool VerdigoToolObject::GetParticleSelectedByIndex(int i)
{
    return Particle(instances, i) != nullptr;
}
