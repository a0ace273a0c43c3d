#include "verdigo_tool_object.h"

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
