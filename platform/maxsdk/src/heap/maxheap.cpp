/*
 * Routes every allocation form of MaxHeapOperators through malloc and free, with a process-wide
 * switch, SetHostHeapExhausted, that makes allocation fail on demand. While the switch is set, the
 * throwing forms raise std::bad_alloc and the nothrow forms return null. The placement forms just
 * return the given address and free nothing.
 */
#include "maxheap.h"

#include <atomic>
#include <cstdlib>

#include "maxsdk_host.h"

namespace {

// Atomic, so the switch can be flipped from one thread while others allocate.
std::atomic<bool> heapExhausted{false};

void* allocate(std::size_t size) noexcept {
    if (heapExhausted) return nullptr;
    // malloc(0) may return null; a zero-sized object still needs a distinct address.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    void* p = allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void SetHostHeapExhausted(bool exhausted) { heapExhausted = exhausted; }

void* MaxHeapOperators::operator new(std::size_t size) { return allocateOrThrow(size); }
void* MaxHeapOperators::operator new[](std::size_t size) { return allocateOrThrow(size); }
void MaxHeapOperators::operator delete(void* p) noexcept { std::free(p); }
void MaxHeapOperators::operator delete[](void* p) noexcept { std::free(p); }
void* MaxHeapOperators::operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* MaxHeapOperators::operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void MaxHeapOperators::operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void MaxHeapOperators::operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* MaxHeapOperators::operator new(std::size_t, void* where) noexcept { return where; }
void* MaxHeapOperators::operator new[](std::size_t, void* where) noexcept { return where; }
// Placement delete runs only when a constructor throws after placement new; the storage belongs to
// the caller, so nothing is freed.
void MaxHeapOperators::operator delete(void*, void*) noexcept {}
void MaxHeapOperators::operator delete[](void*, void*) noexcept {}
