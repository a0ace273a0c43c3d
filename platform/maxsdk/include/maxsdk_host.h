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
