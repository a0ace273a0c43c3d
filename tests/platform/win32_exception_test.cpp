// Vectored exception handlers over real hardware faults and RaiseException.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// ---- What the handlers saw --------------------------------------------------------------

struct Sighting {
  // Which handler recorded this: ObserverA writes 1, ObserverB 2, and every resolving handler
  // kResolver.
  int observer;
  DWORD code;
  DWORD parameterCount;
  // access and address are ExceptionInformation[0] and [1]; rip is the context's instruction
  // pointer as the handler saw it.
  ULONG_PTR access;
  ULONG_PTR address;
  PVOID exceptionAddress;
  DWORD64 rip;
};

// Handlers write into a fixed array and never allocate; once 16 sightings are stored, Record drops
// the rest.
constexpr int kMaxSightings = 16;
Sighting sightings[kMaxSightings];
// volatile because handlers change it while the test's own code is stopped at a fault.
volatile int sightingCount = 0;

void Record(int observer, const EXCEPTION_POINTERS* exception) {
  if (sightingCount == kMaxSightings) return;
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  sightings[sightingCount] = {observer, record.ExceptionCode, record.NumberParameters, record.ExceptionInformation[0],
                              record.ExceptionInformation[1], record.ExceptionAddress, exception->ContextRecord->Rip};
  sightingCount = sightingCount + 1;
}

std::vector<int> ObserversInOrder() {
  std::vector<int> order;
  for (int index = 0; index < sightingCount; ++index) order.push_back(sightings[index].observer);
  return order;
}

// Observers only record and pass the exception on, so the handlers after them in the list still
// run.
LONG CALLBACK ObserverA(EXCEPTION_POINTERS* exception) {
  Record(1, exception);
  return EXCEPTION_CONTINUE_SEARCH;
}
LONG CALLBACK ObserverB(EXCEPTION_POINTERS* exception) {
  Record(2, exception);
  return EXCEPTION_CONTINUE_SEARCH;
}
// Id shared by every handler that settles an exception, distinct from the observers' 1 and 2.
constexpr int kResolver = 9;

// ---- Faults and the handlers that resolve them --------------------------------------------

// Where the faulting load sits and where execution goes on after it, published before the
// load runs so that a handler can step over it.
volatile uintptr_t loadAddress = 0;
volatile uintptr_t resumeAddress = 0;

__attribute__((noinline)) int LoadOrMinusOne(const int* address) {
  int value;
  // Publishes the addresses of label 1 (the load) and label 2 (just after it), then presets value
  // to -1; if the load faults and a handler moves Rip to label 2, the -1 is returned. value is
  // early-clobber because it is written before address is read, so the two must not share a
  // register.
  asm volatile(
      "leaq 1f(%%rip), %%rax\n\t"
      "movq %%rax, %[load]\n\t"
      "leaq 2f(%%rip), %%rax\n\t"
      "movq %%rax, %[resume]\n\t"
      "movl $-1, %[value]\n\t"
      "1: movl (%[address]), %[value]\n\t"
      "2:\n\t"
      : [value] "=&r"(value), [load] "=m"(loadAddress), [resume] "=m"(resumeAddress)
      : [address] "r"(address)
      : "rax", "memory");
  return value;
}

LONG CALLBACK StepOverLoad(EXCEPTION_POINTERS* exception) {
  Record(kResolver, exception);
  // Only valid for faults inside LoadOrMinusOne, whose resume label is the one published.
  exception->ContextRecord->Rip = resumeAddress;
  return EXCEPTION_CONTINUE_EXECUTION;
}

LONG CALLBACK MakePageWritable(EXCEPTION_POINTERS* exception) {
  Record(kResolver, exception);
  // ExceptionInformation[1] is the inaccessible address; clearing the low bits gives its page
  // start, e.g. 0x7f0000001234 becomes 0x7f0000001000 with 4096-byte pages.
  const uintptr_t page = exception->ExceptionRecord->ExceptionInformation[1] & ~uintptr_t(getpagesize() - 1);
  // Continuing re-runs the faulting write, which now succeeds.
  mprotect(reinterpret_cast<void*>(page), getpagesize(), PROT_READ | PROT_WRITE);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Emulates the "ret" that the called page could not execute.
LONG CALLBACK ReturnToCaller(EXCEPTION_POINTERS* exception) {
  Record(kResolver, exception);
  // After a call into a page that cannot execute, Rip is the page start and the top of the stack
  // holds the return address the call pushed; popping it into Rip resumes in the caller as a ret
  // would.
  CONTEXT& context = *exception->ContextRecord;
  context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
  context.Rsp += sizeof(DWORD64);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Owns one anonymous page with the given protection, unmapped when the object goes out of scope.
class Page {
 public:
  explicit Page(int protection)
      : address_(mmap(nullptr, getpagesize(), protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
  ~Page() { munmap(address_, getpagesize()); }
  void* address() const { return address_; }

 private:
  void* address_;
};

struct FaultCase {
  const char* name;
  PVECTORED_EXCEPTION_HANDLER resolver;
  // 0 for a read, 1 for a write and 8 for an execute, one value per case below.
  ULONG_PTR expectedAccess;  // ExceptionInformation[0]
  // Provokes the fault and checks the state after the resolver let it go on; returns the
  // inaccessible address and, where the test knows it, the faulting instruction.
  void (*provoke)(uintptr_t* inaccessible, uintptr_t* instruction);
};

const FaultCase kFaultCases[] = {
    {"read of address 0", StepOverLoad, 0,
     [](uintptr_t* inaccessible, uintptr_t* instruction) {
       // StepOverLoad skips the faulting load, so the preset -1 comes back.
       EXPECT_EQ(LoadOrMinusOne(nullptr), -1);
       *inaccessible = 0;
       *instruction = loadAddress;
     }},
    {"write to a protected page", MakePageWritable, 1,
     [](uintptr_t* inaccessible, uintptr_t* instruction) {
       // The page starts with no access; MakePageWritable opens it during the write, and the
       // reread shows the 5 landed. The store's address is not known here, so instruction stays 0.
       Page page(PROT_NONE);
       *static_cast<volatile int*>(page.address()) = 5;
       EXPECT_EQ(*static_cast<volatile int*>(page.address()), 5);
       *inaccessible = reinterpret_cast<uintptr_t>(page.address());
       *instruction = 0;
     }},
    {"call into a page without execute permission", ReturnToCaller, 8,
     [](uintptr_t* inaccessible, uintptr_t* instruction) {
       Page page(PROT_READ | PROT_WRITE);
       // Calling the page start jumps into it; ReturnToCaller brings execution back here, and the
       // faulting instruction is the page start itself.
       reinterpret_cast<void (*)()>(page.address())();
       *inaccessible = reinterpret_cast<uintptr_t>(page.address());
       *instruction = *inaccessible;
     }},
};

class Win32VectoredHandlers : public ::testing::Test {
 protected:
  void SetUp() override { sightingCount = 0; }
  // Removes every handle Add recorded, including ones a test already removed, where removal just
  // returns 0.
  void TearDown() override {
    for (PVOID handle : handles_) RemoveVectoredExceptionHandler(handle);
  }
  PVOID Add(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    PVOID handle = AddVectoredExceptionHandler(first, handler);
    EXPECT_NE(handle, nullptr);
    handles_.push_back(handle);
    return handle;
  }

 private:
  std::vector<PVOID> handles_;
};

TEST_F(Win32VectoredHandlers, AccessViolationsReachHandlersFirstToLastAndResumeAtTheirContext) {
  for (const FaultCase& fault : kFaultCases) {
    SCOPED_TRACE(fault.name);
    // Reset for each case, since each case appends three sightings.
    sightingCount = 0;
    // Add(0, …) appends a handler to the back of the list and Add(1, …) puts it at the front, so
    // the call order is B, A, then the resolver last, after both observers have seen the fault.
    PVOID observerA = Add(0, ObserverA);
    PVOID observerB = Add(1, ObserverB);  // goes before A
    PVOID resolver = Add(0, fault.resolver);
    uintptr_t inaccessible = 0;
    uintptr_t instruction = 0;
    fault.provoke(&inaccessible, &instruction);

    EXPECT_EQ(ObserversInOrder(), (std::vector<int>{2, 1, kResolver}));
    for (int index = 0; index < sightingCount; ++index) {
      const Sighting& seen = sightings[index];
      EXPECT_EQ(seen.code, EXCEPTION_ACCESS_VIOLATION);
      EXPECT_EQ(seen.parameterCount, 2u);
      EXPECT_EQ(seen.access, fault.expectedAccess);
      EXPECT_EQ(seen.address, inaccessible);
      // For these hardware faults the reported exception address equals the context's Rip.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(seen.exceptionAddress), seen.rip);
      // 0 means the case cannot name the faulting instruction.
      if (instruction != 0) {
        EXPECT_EQ(seen.rip, instruction);
      }
    }
    // Each handle is removed once here, so the next case starts with only its own three handlers.
    for (PVOID handle : {observerA, observerB, resolver}) EXPECT_EQ(RemoveVectoredExceptionHandler(handle), 1u);
  }
}

// ---- Faults nobody handles ----------------------------------------------------------------

void WriteToStderr(const char* text) { (void)!write(STDERR_FILENO, text, strlen(text)); }

LONG CALLBACK AnnounceAndContinueSearch(EXCEPTION_POINTERS* exception) {
  // Announces only access violations and passes everything on, so the fault falls through to
  // whatever SIGSEGV disposition was installed before.
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) WriteToStderr("handler saw 0xC0000005\n");
  return EXCEPTION_CONTINUE_SEARCH;
}

// Uses write and _exit, both usable inside a signal handler; exit status 3 marks that this handler
// ran.
void PreviousSegvHandler(int, siginfo_t*, void*) {
  WriteToStderr("previous handler ran\n");
  _exit(3);
}

struct PreviousDisposition {
  const char* name;
  // install sets the SIGSEGV disposition before the vectored handler is added; diedAsExpected
  // checks the child's wait status; expectedOutput is matched against its stderr.
  void (*install)();
  bool (*diedAsExpected)(int status);
  const char* expectedOutput;
};

const PreviousDisposition kPreviousDispositions[] = {
    {"default action", [] { signal(SIGSEGV, SIG_DFL); },
     [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV; }, "handler saw 0xC0000005"},
    {"earlier handler",
     [] {
       // Zero-initialised, with SA_SIGINFO so the three-argument handler is the one called.
       struct sigaction action {};
       action.sa_sigaction = PreviousSegvHandler;
       action.sa_flags = SA_SIGINFO;
       sigaction(SIGSEGV, &action, nullptr);
     },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 3; },
     "handler saw 0xC0000005\nprevious handler ran"},
};

TEST(Win32VectoredHandlersDeathTest, FaultThatEveryHandlerPassesOnTakesThePreviousCourse) {
  // The threadsafe style re-executes the test program for each child instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const PreviousDisposition& previous : kPreviousDispositions) {
    SCOPED_TRACE(previous.name);
    // Runs only in the child: with the default action it dies of SIGSEGV after the announcement,
    // with the earlier handler it exits with 3 after both lines, and neither the disposition nor
    // the handler reaches the other tests.
    EXPECT_EXIT(
        {
          previous.install();
          AddVectoredExceptionHandler(1, AnnounceAndContinueSearch);
          LoadOrMinusOne(nullptr);
        },
        previous.diedAsExpected, previous.expectedOutput);
  }
}

// ---- RaiseException ----------------------------------------------------------------------

EXCEPTION_RECORD lastRaised;

// Copies the record so its fields can be checked after RaiseException returns, and continues
// execution, which is what makes RaiseException return.
LONG CALLBACK KeepAndContinue(EXCEPTION_POINTERS* exception) {
  Record(kResolver, exception);
  lastRaised = *exception->ExceptionRecord;
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST_F(Win32VectoredHandlers, RaiseExceptionPassesCodeParametersAndCallerAddress) {
  Add(0, ObserverA);
  Add(0, KeepAndContinue);
  // Seventeen arguments, two more than a record holds, with those after the third zero; the record
  // must keep only the first EXCEPTION_MAXIMUM_PARAMETERS.
  const ULONG_PTR arguments[EXCEPTION_MAXIMUM_PARAMETERS + 2] = {7, 9, 11};
  RaiseException(EXCEPTION_BREAKPOINT, 0, EXCEPTION_MAXIMUM_PARAMETERS + 2, arguments);

  EXPECT_EQ(ObserversInOrder(), (std::vector<int>{1, kResolver}));
  EXPECT_EQ(lastRaised.ExceptionCode, EXCEPTION_BREAKPOINT);
  EXPECT_EQ(lastRaised.NumberParameters, DWORD{EXCEPTION_MAXIMUM_PARAMETERS});
  EXPECT_EQ(lastRaised.ExceptionInformation[0], 7u);
  EXPECT_EQ(lastRaised.ExceptionInformation[2], 11u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sightings[0].exceptionAddress), sightings[0].rip);
  HMODULE raisedFrom = nullptr;
  HMODULE program = nullptr;
  // Looks up the module holding the reported exception address; it must be this program, not the
  // platform library.
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 static_cast<LPCSTR>(lastRaised.ExceptionAddress), &raisedFrom));
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &program));
  EXPECT_EQ(raisedFrom, program) << "the exception should appear to come from this test";
}

TEST_F(Win32VectoredHandlers, UnhandledWarningReturnsFromRaiseException) {
  Add(0, ObserverA);
  // No handler continues it, yet RaiseException is expected to return after ObserverA saw it once.
  RaiseException(EXCEPTION_SINGLE_STEP, 0, 0, nullptr);
  EXPECT_EQ(ObserversInOrder(), std::vector<int>{1});
}

TEST_F(Win32VectoredHandlers, RemovedHandlerIsNoLongerCalled) {
  PVOID first = Add(0, ObserverA);
  Add(0, ObserverB);
  EXPECT_EQ(RemoveVectoredExceptionHandler(first), 1u);
  EXPECT_EQ(RemoveVectoredExceptionHandler(first), 0u) << "a handle is removed once";
  int notAHandle = 0;
  // An address that was never a handle is refused as well.
  EXPECT_EQ(RemoveVectoredExceptionHandler(&notAHandle), 0u);
  // Only ObserverB is left to see this raise.
  RaiseException(EXCEPTION_BREAKPOINT, 0, 0, nullptr);
  EXPECT_EQ(ObserversInOrder(), std::vector<int>{2});
}

PVOID selfRemovingHandle = nullptr;

LONG CALLBACK RemoveItself(EXCEPTION_POINTERS* exception) {
  Record(kResolver, exception);
  // Removes itself mid-dispatch and passes on; ObserverA, added after it, must still run for this
  // exception.
  RemoveVectoredExceptionHandler(selfRemovingHandle);
  return EXCEPTION_CONTINUE_SEARCH;
}

TEST_F(Win32VectoredHandlers, HandlerThatRemovesItselfStillPassesTheExceptionOn) {
  selfRemovingHandle = Add(0, RemoveItself);
  Add(0, ObserverA);
  RaiseException(EXCEPTION_BREAKPOINT, 0, 0, nullptr);
  RaiseException(EXCEPTION_BREAKPOINT, 0, 0, nullptr);
  // First raise: RemoveItself then ObserverA; second raise: ObserverA alone.
  EXPECT_EQ(ObserversInOrder(), (std::vector<int>{kResolver, 1, 1}));
}

LONG CALLBACK AnnounceCode(EXCEPTION_POINTERS* exception) {
  char line[64];
  // %08X prints eight upper-case hex digits, matching the expected lines.
  snprintf(line, sizeof(line), "handler saw 0x%08X\n", exception->ExceptionRecord->ExceptionCode);
  WriteToStderr(line);
  // Only 0xE0000002 is continued; every other code is passed on.
  return exception->ExceptionRecord->ExceptionCode == 0xE0000002u ? EXCEPTION_CONTINUE_EXECUTION
                                                                  : EXCEPTION_CONTINUE_SEARCH;
}

struct UnhandledCase {
  DWORD code;
  DWORD flags;
  const char* expectedOutput;
};

TEST(Win32VectoredHandlersDeathTest, UnhandledSeriousExceptionAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const UnhandledCase cases[] = {
      {0xE0000001u, 0, "handler saw 0xE0000001\nUnhandled exception 0xE0000001"},
      {0x60000001u, EXCEPTION_NONCONTINUABLE, "Unhandled exception 0x60000001"},
      // Continuing a non-continuable exception raises another one, which nobody may continue.
      {0xE0000002u, EXCEPTION_NONCONTINUABLE,
       "handler saw 0xE0000002\nhandler saw 0xC0000025\nUnhandled exception 0xC0000025"},
  };
  // The handler is added inside the death statement, so it exists only in the child process and no
  // removal is needed.
  for (const UnhandledCase& c : cases) {
    SCOPED_TRACE(c.expectedOutput);
    EXPECT_DEATH(
        {
          AddVectoredExceptionHandler(0, AnnounceCode);
          RaiseException(c.code, c.flags, 0, nullptr);
        },
        c.expectedOutput);
  }
}

}  // namespace
