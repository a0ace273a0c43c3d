#pragma once
// Interactive creation: the first click places the node on the construction plane, the drag to the second click
// sets the helper icon's size.
#include <max.h>
#include <mouseman.h>

class VerdigoToolObject;

class MPainterCreateCB : public CreateMouseCallBack {
public:
    ~MPainterCreateCB() override = default;
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

    // The object being created: whichever bound itself last through GetCreateMouseCallBack.
    VerdigoToolObject* ob = nullptr;
};

// One callback serves every object.
extern MPainterCreateCB createCallback;
