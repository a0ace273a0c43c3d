#pragma once
// A scene node: holds an object, a transform and display attributes. The host implements it.
#include "object.h"

class Mtl;

class INode : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0x00000001; }
    virtual ULONG GetHandle() = 0;
    virtual const MCHAR* GetName() = 0;
    virtual Object* GetObjectRef() = 0;
    // The pipeline's result at time t; its object may be null when the node has none.
    virtual const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) = 0;
    // worldFromObject: the node transform followed by the object offset.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) = 0;
    virtual Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) = 0;
    // worldFromNode, without the object offset.
    virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) = 0;
    virtual DWORD GetWireColor() = 0; // 0x00BBGGRR
    virtual int Selected() = 0;
    virtual int NumberOfChildren() = 0;
    virtual INode* GetChildNode(int i) = 0;
    virtual Mtl* GetMtl() = 0;
    virtual WORD GetRenderID() = 0;
    virtual void SetRenderID(WORD id) = 0;
};
