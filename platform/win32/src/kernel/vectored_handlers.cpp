// Registrations live in a fixed pool so that neither dispatch from a signal handler nor
// removal ever touches the heap. A short spin lock guards the list; it is never held
// while a handler runs, so handlers may add or remove registrations (even their own) and
// may fault themselves. A registration removed while a thread is calling it stays linked
// until that call returns, so the dispatching thread can still step to its successor.
#include "vectored_handlers.h"

#include <sched.h>

#include <atomic>

namespace {

constexpr int kMaxRegistrations = 256;

struct Registration {
  PVECTORED_EXCEPTION_HANDLER handler = nullptr;
  Registration* previous = nullptr;
  Registration* next = nullptr;
  int callsInProgress = 0;
  bool registered = false;  // between Add and Remove
  bool linked = false;      // in the chain; a slot is free when not linked
};

Registration pool[kMaxRegistrations];
Registration* head = nullptr;
Registration* tail = nullptr;
std::atomic_flag chainLock = ATOMIC_FLAG_INIT;

class ChainGuard {
 public:
  ChainGuard() {
    while (chainLock.test_and_set(std::memory_order_acquire)) sched_yield();
  }
  ~ChainGuard() { chainLock.clear(std::memory_order_release); }
  ChainGuard(const ChainGuard&) = delete;
  ChainGuard& operator=(const ChainGuard&) = delete;
};

Registration* FirstRegisteredFrom(Registration* candidate) {
  while (candidate != nullptr && !candidate->registered) candidate = candidate->next;
  return candidate;
}

void Link(Registration* entry, bool atFront) {
  entry->linked = true;
  if (atFront) {
    entry->previous = nullptr;
    entry->next = head;
    (head != nullptr ? head->previous : tail) = entry;
    head = entry;
  } else {
    entry->next = nullptr;
    entry->previous = tail;
    (tail != nullptr ? tail->next : head) = entry;
    tail = entry;
  }
}

// Frees the slot once it is removed and no call to it is still running.
void UnlinkIfReleased(Registration* entry) {
  if (entry->registered || entry->callsInProgress != 0 || !entry->linked) return;
  (entry->previous != nullptr ? entry->previous->next : head) = entry->next;
  (entry->next != nullptr ? entry->next->previous : tail) = entry->previous;
  entry->handler = nullptr;
  entry->previous = entry->next = nullptr;
  entry->linked = false;
}

Registration* RegistrationFromHandle(PVOID handle) {
  for (Registration& entry : pool) {
    if (&entry == handle) return &entry;
  }
  return nullptr;
}

}  // namespace

namespace win32 {

LONG CallVectoredHandlers(EXCEPTION_POINTERS* exception) {
  Registration* entry;
  {
    ChainGuard guard;
    entry = FirstRegisteredFrom(head);
    if (entry != nullptr) ++entry->callsInProgress;
  }
  while (entry != nullptr) {
    const LONG verdict = entry->handler(exception);
    ChainGuard guard;
    --entry->callsInProgress;
    Registration* next = verdict == EXCEPTION_CONTINUE_EXECUTION ? nullptr : FirstRegisteredFrom(entry->next);
    if (next != nullptr) ++next->callsInProgress;
    UnlinkIfReleased(entry);
    if (verdict == EXCEPTION_CONTINUE_EXECUTION) return verdict;
    entry = next;
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace win32

PVOID WINAPI AddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
  if (handler == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  win32::RouteFaultSignalsToHandlers();
  ChainGuard guard;
  for (Registration& entry : pool) {
    if (entry.linked) continue;
    entry.handler = handler;
    entry.registered = true;
    entry.callsInProgress = 0;
    Link(&entry, first != 0);
    return &entry;
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

ULONG WINAPI RemoveVectoredExceptionHandler(PVOID handle) {
  ChainGuard guard;
  Registration* entry = RegistrationFromHandle(handle);
  if (entry == nullptr || !entry->registered) return 0;
  entry->registered = false;
  UnlinkIfReleased(entry);
  return 1;
}
