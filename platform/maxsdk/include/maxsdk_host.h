#pragma once
// The host's side of the SDK: what a host installs so that the SDK's global services reach it.
// The plug-in never includes this header.
#include "maxapi.h"

class ParamBlockDesc2;
class IParamBlock2;

void SetCOREInterface(Interface* core);

// Creates the parameter block that ClassDesc2::MakeAutoParamBlocks attaches to its owner.
typedef IParamBlock2* (*ParamBlockFactory)(ParamBlockDesc2* desc, ReferenceMaker* owner);
void SetParamBlockFactory(ParamBlockFactory factory);

// Registers the window classes of the custom controls (custcont.h), once; a host does this before it builds any
// rollup.
void RegisterCustomControlClasses();

// While set, every allocation from the host heap (MaxHeapOperators) fails as on an exhausted heap: the plain forms
// throw std::bad_alloc, the nothrow forms give null. For tests of how the plug-in meets allocation failure.
void SetHostHeapExhausted(bool exhausted);
