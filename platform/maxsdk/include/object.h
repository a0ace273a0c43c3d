#pragma once
// Scene objects: what a node evaluates to, how it is drawn, picked, bounded and converted.
#include "box3.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "mesh.h"
#include "ref.h"

class INode;
class ViewExp;
class CreateMouseCallBack;
class Object;

#define OBJECT_CLASS_ID 0x0F00
#define triObjectClassID Class_ID(0x0009, 0)
#define defObjectClassID Class_ID(0x0009, 0)

// What a node's pipeline evaluates to at a time.
class ObjectState : public MaxHeapOperators {
public:
    ObjectState() = default;
    explicit ObjectState(Object* object) : obj(object) {}
    Object* obj = nullptr;
};

// A render view; GetRenderMesh callers pass it so an object can adapt its mesh to the camera.
class View : public MaxHeapOperators {
public:
    virtual ~View() = default;
    Matrix3 worldToView;
    int projType = 0;
    float fov = 0.0f;
};

class BaseObject : public ReferenceTarget {
public:
    virtual int HitTest(TimeValue, INode*, int /*type*/, int /*crossing*/, int /*flags*/, IPoint2*, ViewExp*)
    {
        return 0;
    }
    virtual int Display(TimeValue, INode*, ViewExp*, int /*flags*/) { return 0; }
    virtual void GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
    virtual void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
    virtual CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    virtual const MCHAR* GetObjectName() { return _M(""); }
    virtual void InitNodeName(MSTR& name) { name = GetObjectName(); }
};

class Object : public BaseObject {
public:
    virtual ObjectState Eval(TimeValue) { return ObjectState(this); }
    virtual int CanConvertToType(Class_ID) { return FALSE; }
    // A result other than this object belongs to the caller, who deletes it.
    virtual Object* ConvertToType(TimeValue, Class_ID) { return nullptr; }
    virtual Interval ObjectValidity(TimeValue) { return FOREVER; }
    using BaseObject::GetInterface;
};

class GeomObject : public Object {
public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    // `needDelete` tells the caller whether the returned mesh is its own to delete.
    virtual Mesh* GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete)
    {
        needDelete = FALSE;
        return nullptr;
    }
};
