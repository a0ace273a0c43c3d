// Copies registers between a signal's machine context and a Windows CONTEXT.
#pragma once

#include <ucontext.h>
#include <windows.h>

namespace win32 {

void ContextFromMachine(const mcontext_t& machine, CONTEXT* context);
void MachineFromContext(const CONTEXT& context, mcontext_t* machine);

}  // namespace win32
