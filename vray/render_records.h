#pragma once
// What the scatter node's render instance keeps per source and per created instance during a frame.
#include <max.h>
#include <vraygeom.h>

// worldFromSourceStretch style host layout: three axis rows then the translation row.
struct RowMatrix {
    float m[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
};

struct SourceRenderRecord {
    INode* node = nullptr;
    VUtils::VRenderObject* renderObject = nullptr;
    // Non-zero when the renderer keeps ownership of renderObject; 0: released objects are deleted here.
    int renderObjectShared = 0;
    VUtils::VRenderInstance* firstInstance = nullptr;
    TimeValue tmTime = TIME_NegInfinity;
    // The source node's scale and shear without its rotation and position.
    RowMatrix stretchTM;
    RowMatrix extraTM;
};

struct InstanceRenderRecord {
    VUtils::VRenderInstance* renderInstance = nullptr;
    RowMatrix tm;
    Mtl* material = nullptr;
    int instanceIndex = 0;
    int sourceIndex = 0;
    int instanceTag = -1;
    TimeValue timeStart = 0;
    TimeValue timeEnd = 0;
};

Matrix3 ToMatrix3(const RowMatrix& rows);
RowMatrix ToRowMatrix(const Matrix3& tm);
// A host matrix as the renderer's transform: axes are rows 0-2, the offset row 3; lane 3 repeats lane 2.
VUtils::VRayTransform ToVRayTransform(const RowMatrix& rows);
VUtils::Vector4f ToVector4(const Point3& p);
