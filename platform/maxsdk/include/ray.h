// A ray: origin p and direction dir (not necessarily unit length).
#pragma once

#include "point3.h"

class Ray {
public:
    Point3 p;
    Point3 dir;
};
