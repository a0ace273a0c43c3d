#include "verdigo_tool_object.h"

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

double RowLength(const Point3& row)
{
    return AxisLength(row.x, row.y, row.z);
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
    for (int row = 0; row < 3; ++row) {
        const Point3 axis = m.GetRow(row);
        const double length = RowLength(axis);
        if (length > kShortestOrientationRow) {
            m.SetRow(row, Point3(static_cast<float>(axis.x / length), static_cast<float>(axis.y / length),
                                 static_cast<float>(axis.z / length)));
        }
    }
    const AngAxis rotation{Quat(m)};
    orientationScratch = rotation.axis * rotation.angle;
    return &orientationScratch;
}

float VerdigoToolObject::GetParticleScaleByIndex(int i)
{
    const InstanceRecord* record = Particle(instances, i);
    if (!record) return 1.0f;
    const Matrix3& tm = record->tm;
    return LengthAsFloat((RowLength(tm.GetRow(0)) + RowLength(tm.GetRow(1)) + RowLength(tm.GetRow(2))) / 3.0);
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
    scaleScratch = Point3(LengthAsFloat(RowLength(tm.GetRow(0))), LengthAsFloat(RowLength(tm.GetRow(1))),
                          LengthAsFloat(RowLength(tm.GetRow(2))));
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
