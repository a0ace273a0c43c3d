/*
 * Checks the platform's thread primitives against Windows behaviour: critical sections that the
 * owning thread may re-enter and that refuse other threads until every entry is left, interlocked
 * operations and the values they return, and thread ids. Cross-thread probes run on a std::thread
 * that is joined before anything is asserted, so the locals its lambda captures by reference
 * outlive every use. The racing tests pair a plain counter or flag with an atomic tally, so a
 * broken primitive would show as a lost update, an overlap or a second winner.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace {

// Probes from a fresh thread because the owning thread would simply re-enter; a successful probe
// leaves at once so the section's entry count is as before, and join() returns before the captured
// result goes out of scope.
BOOL TryEnterFromAnotherThread(CRITICAL_SECTION* section) {
  BOOL entered = FALSE;
  std::thread([&] {
    entered = TryEnterCriticalSection(section);
    if (entered) LeaveCriticalSection(section);
  }).join();
  return entered;
}

TEST(Win32CriticalSection, OwnerReentersAndOthersWaitUntilEveryEntryIsLeft) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  constexpr int kDepth = 3;
  for (int depth = 0; depth < kDepth; ++depth) EnterCriticalSection(&section);
  // After three enters each Leave drops one level, and the probe is refused while even one entry
  // remains, e.g. after two of the three leaves.
  for (int depth = 0; depth < kDepth; ++depth) {
    EXPECT_FALSE(TryEnterFromAnotherThread(&section)) << "still entered " << kDepth - depth << " times";
    LeaveCriticalSection(&section);
  }
  EXPECT_TRUE(TryEnterFromAnotherThread(&section));
  DeleteCriticalSection(&section);
}

TEST(Win32CriticalSection, ExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  long counter = 0;  // deliberately not atomic: only the critical section protects it
  // Set only while the section is held; a thread that finds it already true has entered alongside
  // another holder.
  bool inside = false;
  std::atomic<int> overlaps{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        EnterCriticalSection(&section);
        if (inside) ++overlaps;
        inside = true;
        ++counter;
        inside = false;
        LeaveCriticalSection(&section);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  DeleteCriticalSection(&section);
  // 4 threads x 5000 rounds = 20000 increments; any lost update under the non-atomic counter would
  // leave fewer.
  EXPECT_EQ(counter, long{kThreads} * kRounds);
  EXPECT_EQ(overlaps.load(), 0);
}

struct CompareExchangeCase {
  LONG initial;
  LONG exchange;
  LONG comparand;
  LONG expectedFinal;
};

TEST(Win32Interlocked, CompareExchangeReturnsTheValueFoundAndSwapsOnlyOnMatch) {
  // Every case returns the initial value; e.g. {5, 9, 4, 5}: the comparand 4 differs from 5, so 9
  // is not stored and the target stays 5.
  const CompareExchangeCase cases[] = {
      {0, 1, 0, 1},                  // claim a free flag
      {1, 1, 0, 1},                  // already claimed: unchanged
      {5, 9, 4, 5},                  // mismatch
      {-1, 7, -1, 7},                // negative values compare whole
      {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
  };
  for (const CompareExchangeCase& c : cases) {
    LONG volatile target = c.initial;
    EXPECT_EQ(InterlockedCompareExchange(&target, c.exchange, c.comparand), c.initial)
        << c.initial << " <- " << c.exchange << " if " << c.comparand;
    EXPECT_EQ(target, c.expectedFinal) << c.initial << " <- " << c.exchange << " if " << c.comparand;
  }
}

TEST(Win32Interlocked, ExchangeReturnsOldValueAndIncrementDecrementReturnNewValue) {
  LONG volatile value = 41;
  EXPECT_EQ(InterlockedExchange(&value, -3), 41);
  EXPECT_EQ(value, -3);
  // Exchange returns the value it replaced, while Increment and Decrement return the value they
  // leave behind.
  EXPECT_EQ(InterlockedIncrement(&value), -2);
  EXPECT_EQ(InterlockedDecrement(&value), -3);
  value = INT32_MAX;
  EXPECT_EQ(InterlockedIncrement(&value), INT32_MIN);  // wraps like the hardware instruction
}

TEST(Win32Interlocked, OnlyOneOfManyRacingThreadsWinsAClaim) {
  constexpr int kThreads = 8;
  LONG volatile claim = 0;
  std::atomic<int> winners{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&] {
      while (!go.load()) Sleep(0);
      // Only the thread that finds 0 stores 1 and sees 0 returned; the others see 1.
      if (InterlockedCompareExchange(&claim, 1, 0) == 0) ++winners;
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_EQ(claim, 1);
}

TEST(Win32Thread, ThreadIdsAreStablePerThreadAndDistinctAcrossLiveThreads) {
  constexpr int kThreads = 4;
  const DWORD mainId = GetCurrentThreadId();
  EXPECT_EQ(GetCurrentThreadId(), mainId);
  std::vector<DWORD> ids(kThreads);
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      ids[thread] = GetCurrentThreadId();
      ++started;
      while (started.load() < kThreads) Sleep(0);  // all alive at once, so ids cannot be reused
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<DWORD> distinct(ids.begin(), ids.end());
  distinct.insert(mainId);
  // Four workers plus the main thread make five distinct ids.
  EXPECT_EQ(distinct.size(), size_t{kThreads} + 1);
}

}  // namespace
