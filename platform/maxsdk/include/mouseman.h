#pragma once
// Mouse callbacks: the host feeds viewport mouse input to the active command mode's callback.
#include <windows.h>
#include "ipoint2.h"
#include "matrix3.h"
#include "maxheap.h"

class ViewExp;

// Messages.
#define MOUSE_ABORT     0
#define MOUSE_POINT     1
#define MOUSE_MOVE      2
#define MOUSE_DBLCLICK  3
#define MOUSE_INIT      4
#define MOUSE_UNINIT    5
#define MOUSE_FREEMOVE  6
#define MOUSE_KEYBOARD  7
#define MOUSE_PROPCLICK 8
#define MOUSE_SNAPCLICK 9
// Flags.
#define MOUSE_SHIFT     1
#define MOUSE_CTRL      2
#define MOUSE_ALT       4
#define MOUSE_LBUTTON   8
#define MOUSE_MBUTTON   16
#define MOUSE_RBUTTON   32

class MouseCallBack : public MaxHeapOperators {
public:
    virtual ~MouseCallBack() = default;
    virtual int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
};

// Creation results.
#define CREATE_CONTINUE 1
#define CREATE_STOP     0
#define CREATE_ABORT    (-1)

// Drives an object's interactive creation; `mat` is the new node's transform.
class CreateMouseCallBack : public MaxHeapOperators {
public:
    virtual ~CreateMouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
};
