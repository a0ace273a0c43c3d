/*
 * Copies the sixteen general registers, the instruction pointer and the flags between a signal's
 * mcontext_t and a Windows CONTEXT. Both directions walk the same table of member pointers, so
 * they always cover the same registers.
 */
#include "machine_context.h"

namespace {

struct RegisterPair {
  DWORD64 CONTEXT::*field;
  int machineIndex;
};

// Each entry pairs a CONTEXT field with its gregs index. A register added here is copied both
// ways, and the flags are handled separately because EFlags is a DWORD, not a DWORD64.
constexpr RegisterPair kRegisters[] = {
    {&CONTEXT::Rax, REG_RAX}, {&CONTEXT::Rcx, REG_RCX}, {&CONTEXT::Rdx, REG_RDX}, {&CONTEXT::Rbx, REG_RBX},
    {&CONTEXT::Rsp, REG_RSP}, {&CONTEXT::Rbp, REG_RBP}, {&CONTEXT::Rsi, REG_RSI}, {&CONTEXT::Rdi, REG_RDI},
    {&CONTEXT::R8, REG_R8},   {&CONTEXT::R9, REG_R9},   {&CONTEXT::R10, REG_R10}, {&CONTEXT::R11, REG_R11},
    {&CONTEXT::R12, REG_R12}, {&CONTEXT::R13, REG_R13}, {&CONTEXT::R14, REG_R14}, {&CONTEXT::R15, REG_R15},
    {&CONTEXT::Rip, REG_RIP},
};

}  // namespace

namespace win32 {

void ContextFromMachine(const mcontext_t& machine, CONTEXT* context) {
  *context = CONTEXT{};
  // Only these groups are claimed as filled. Segment registers and floating-point state stay zero
  // from the reset above.
  context->ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
  for (const RegisterPair& pair : kRegisters) {
    context->*pair.field = static_cast<DWORD64>(machine.gregs[pair.machineIndex]);
  }
  context->EFlags = static_cast<DWORD>(machine.gregs[REG_EFL]);
}

// Only the table's registers and the flags are written back, so a handler's changes to any other
// CONTEXT field have no effect when the thread resumes.
void MachineFromContext(const CONTEXT& context, mcontext_t* machine) {
  for (const RegisterPair& pair : kRegisters) {
    machine->gregs[pair.machineIndex] = static_cast<greg_t>(context.*pair.field);
  }
  machine->gregs[REG_EFL] = static_cast<greg_t>(context.EFlags);
}

}  // namespace win32
