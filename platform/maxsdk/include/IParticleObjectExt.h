/*
 * An abstract mixin through which an object offers its elements as particles: how many there are,
 * and each one's age, life span, group, position, speed, orientation, scale, transform and
 * selection. Only UpdateParticles, GetUpdateTime, GetUpdateInterval and NumParticles must be
 * implemented. Every other method has a default body that means "no data": zero, false, a null
 * pointer, scale 1, or a life span of positive infinity. Each ByBornIndex getter defaults to the
 * matching ByIndex getter with the same number, so an implementation that overrides only the
 * ByIndex form answers both.
 */
#pragma once
// The particle-data interface: lets other host components read any object's elements as particles.
#include "baseinterface.h"
#include "point3.h"
#include "matrix3.h"

class INode;

#define PARTICLEOBJECTEXT_INTERFACE Interface_ID(0x66c2429a, 0x38d60a0b)

class IParticleObjectExt : public FPMixinInterface {
public:
    // GetDesc looks up the descriptor registered under PARTICLEOBJECTEXT_INTERFACE, and GetID
    // reads the id stored in that descriptor.
    FPInterfaceDesc* GetDesc() override { return GetDescByID(PARTICLEOBJECTEXT_INTERFACE); }
    Interface_ID GetID() override { return GetDesc()->id; }

    virtual bool UpdateParticles(INode* node, TimeValue t) = 0;
    virtual TimeValue GetUpdateTime() = 0;
    virtual void GetUpdateInterval(TimeValue& start, TimeValue& finish) = 0;
    virtual int NumParticles() = 0;
    // The generated count defaults to the current particle count.
    virtual int NumParticlesGenerated() { return NumParticles(); }
    // By default these report false and leave the particles unchanged.
    virtual bool AddParticle() { return false; }
    virtual bool AddParticles(int) { return false; }
    virtual bool DeleteParticle(int) { return false; }
    virtual bool DeleteParticles(int, int) { return false; }

    virtual int GetParticleBornIndex(int) { return 0; }
    virtual bool HasParticleBornIndex(int, int&) { return false; }
    virtual INode* GetParticleGroup(int) { return nullptr; }
    virtual int GetParticleIndex(int) { return 0; }

    virtual int GetCurrentParticleIndex() { return 0; }
    virtual int GetCurrentParticleBornIndex() { return 0; }
    virtual void SetCurrentParticleIndex(int) {}
    virtual void SetCurrentParticleBornIndex(int) {}

    virtual TimeValue GetParticleAgeByIndex(int) { return 0; }
    virtual TimeValue GetParticleAgeByBornIndex(int id) { return GetParticleAgeByIndex(id); }
    // By default a particle never dies: its life span is positive infinity, while its age is 0.
    virtual TimeValue GetParticleLifeSpanByIndex(int) { return TIME_PosInfinity; }
    virtual TimeValue GetParticleLifeSpanByBornIndex(int id) { return GetParticleLifeSpanByIndex(id); }
    virtual TimeValue GetParticleGroupTimeByIndex(int) { return 0; }
    virtual TimeValue GetParticleGroupTimeByBornIndex(int id) { return GetParticleGroupTimeByIndex(id); }

    // The default pointer getters return null, so callers must check the result before
    // dereferencing it.
    virtual Point3* GetParticlePositionByIndex(int) { return nullptr; }
    virtual Point3* GetParticlePositionByBornIndex(int id) { return GetParticlePositionByIndex(id); }
    virtual Point3* GetParticleSpeedByIndex(int) { return nullptr; }
    virtual Point3* GetParticleSpeedByBornIndex(int id) { return GetParticleSpeedByIndex(id); }
    virtual Point3* GetParticleOrientationByIndex(int) { return nullptr; }
    virtual Point3* GetParticleOrientationByBornIndex(int id) { return GetParticleOrientationByIndex(id); }
    virtual float GetParticleScaleByIndex(int) { return 1.0f; }
    virtual float GetParticleScaleByBornIndex(int id) { return GetParticleScaleByIndex(id); }
    // The default ignores the node and the index and returns a uniform scale of 1.
    virtual float GetParticleScale(INode*, int) { return 1.0f; }
    virtual Point3* GetParticleScaleXYZByIndex(int) { return nullptr; }
    virtual Point3* GetParticleScaleXYZByBornIndex(int id) { return GetParticleScaleXYZByIndex(id); }
    virtual Matrix3* GetParticleTMByIndex(int) { return nullptr; }
    virtual Matrix3* GetParticleTMByBornIndex(int id) { return GetParticleTMByIndex(id); }
    virtual bool GetParticleSelectedByIndex(int) { return false; }
    virtual bool GetParticleSelectedByBornIndex(int id) { return GetParticleSelectedByIndex(id); }
};
