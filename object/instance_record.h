#pragma once
// One painted instance, and the cached local box of one source slot.
#include <max.h>

struct InstanceRecord {
    // worldFromInstance: rows 0-2 are the rotation axes times one uniform scale, row 3 the world position.
    Matrix3 tm = Matrix3(1);
    int sourceIndex = 0;
    Box3 bounds;
    Point3 color{0.5f, 0.9f, 0.4f};
};

struct SourceBoundsEntry {
    INode* node = nullptr;
    Box3 bounds;
    bool valid = false;
};

// The display colour used when a source's wire colour is unknown.
const Point3 kDefaultInstanceColor(0.5f, 0.9f, 0.4f);

// A host wire colour (0x00BBGGRR) as red, green and blue in [0, 1].
Point3 WireColorToPoint3(DWORD wireColor);
