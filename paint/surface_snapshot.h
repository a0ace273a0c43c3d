#pragma once
// A surface node's triangle mesh copied once per time, so that every ray of a brush dab reads plain memory.
#include <max.h>

struct SurfaceSnapshot {
    INode* node = nullptr;
    Mesh mesh;               // object space
    Box3 localBounds;
    Matrix3 objectTM;        // worldFromObject
    Matrix3 inverseTM;       // objectFromWorld
};
