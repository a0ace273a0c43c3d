/*
 * RaiseException builds an exception record and a CONTEXT describing its caller and passes both to
 * the vectored handler chain that hardware faults use as well. When a handler continues execution,
 * the call returns to its caller. Continuing a non-continuable exception raises
 * EXCEPTION_NONCONTINUABLE_EXCEPTION through the chain and then aborts. An unhandled exception
 * aborts only when its code has error severity or it is non-continuable; otherwise RaiseException
 * simply returns.
 */
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "vectored_handlers.h"

namespace {

// The top two bits of an exception code are its severity, and 3 means error. For example,
// 0xE0000000 >> 30 gives 3.
constexpr DWORD kSeverityShift = 30;
constexpr DWORD kSeverityError = 3;

bool EndsProcessWhenUnhandled(const EXCEPTION_RECORD& record) {
  return (record.ExceptionCode >> kSeverityShift) == kSeverityError ||
         (record.ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0;
}

[[noreturn]] void EndAsUnhandled(const EXCEPTION_RECORD& record) {
  fprintf(stderr, "Unhandled exception 0x%08X at %p\n", record.ExceptionCode, record.ExceptionAddress);
  abort();
}

void Dispatch(EXCEPTION_RECORD* record, CONTEXT* context) {
  EXCEPTION_POINTERS pointers{record, context};
  const LONG verdict = win32::CallVectoredHandlers(&pointers);
  // A handler tried to continue an exception that may not be continued.
  if (verdict == EXCEPTION_CONTINUE_EXECUTION && (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE)) {
    EXCEPTION_RECORD nested{};
    nested.ExceptionCode = EXCEPTION_NONCONTINUABLE_EXCEPTION;
    nested.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    nested.ExceptionRecord = record;
    nested.ExceptionAddress = record->ExceptionAddress;
    EXCEPTION_POINTERS nestedPointers{&nested, context};
    // The nested exception's verdict is ignored; the process aborts whatever the handlers answer.
    win32::CallVectoredHandlers(&nestedPointers);
    EndAsUnhandled(nested);  // a non-continuable exception never returns
  }
  // An unhandled exception that is continuable and below error severity returns to the caller.
  if (verdict != EXCEPTION_CONTINUE_EXECUTION && EndsProcessWhenUnhandled(*record)) EndAsUnhandled(*record);
}

}  // namespace

// Frame pointers are on for this file (see CMakeLists.txt): the caller's Rsp and Rbp come
// from this function's frame.
__attribute__((noinline)) void WINAPI RaiseException(DWORD code, DWORD flags, DWORD numberOfArguments,
                                                     const ULONG_PTR* arguments) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  // Of the caller's flags, only EXCEPTION_NONCONTINUABLE is kept.
  record.ExceptionFlags = flags & EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = __builtin_return_address(0);
  // The argument count is clamped to EXCEPTION_MAXIMUM_PARAMETERS. A null arguments pointer gives
  // a count of zero, so the copy below covers an empty range.
  record.NumberParameters = arguments != nullptr ? std::min<DWORD>(numberOfArguments, EXCEPTION_MAXIMUM_PARAMETERS) : 0;
  std::copy(arguments, arguments + record.NumberParameters, record.ExceptionInformation);

  auto* const frame = static_cast<DWORD64*>(__builtin_frame_address(0));
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  context.Rip = reinterpret_cast<DWORD64>(record.ExceptionAddress);
  context.Rbp = frame[0];                                    // the caller's saved frame pointer
  // frame[0] holds the saved Rbp and frame[1] the return address, so frame+2 is the caller's Rsp
  // as it stands after the return.
  context.Rsp = reinterpret_cast<DWORD64>(frame + 2);        // above the return address
  Dispatch(&record, &context);
}
