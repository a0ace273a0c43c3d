#pragma once
// The module-wide Windows thread hooks that feed viewport input to the paint modes (and keys to the pick modes)
// while they run, with the objects they act on. One set per process: at most one object paints at a time.
#include <max.h>

class VerdigoToolObject;

struct PaintHookSet {
    HHOOK keyboardHook = nullptr;
    // Pick flavour: the interface whose pick mode a leaving key ends.
    IObjParam* keyboardHookIp = nullptr;
    // Paint flavour: the object whose paint mode a leaving key stops; null in the pick flavour.
    VerdigoToolObject* keyboardHookObject = nullptr;
    bool keyboardHookIsPick = false;
    HHOOK wheelHook = nullptr;
    VerdigoToolObject* wheelHookObject = nullptr;
    HHOOK viewportMouseHook = nullptr;
    VerdigoToolObject* viewportMouseHookObject = nullptr;
};

extern PaintHookSet paintHooks;

// The keyboard slot in its pick flavour (pick modes) or its paint flavour (paint modes); either replaces the other.
void InstallPickKeyboardHook(IObjParam* ip);
void InstallPaintKeyboardHook(IObjParam* ip, VerdigoToolObject* obj);
// The wheel and viewport mouse slots, each replacing its own earlier hook.
void InstallWheelHook(VerdigoToolObject* obj);
void InstallViewportMouseHook(VerdigoToolObject* obj);
// Each removes its slot's hook when one is installed and clears the slot's companions.
void RemoveKeyboardHook();
void RemoveWheelHook();
void RemoveViewportMouseHook();

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WheelHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewportMouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
