#include "maxheap.h"

#include <cstdlib>
#include <new>

namespace {

void* allocateOrThrow(std::size_t size) {
    // malloc(0) may return null; a zero-sized object still needs a distinct address.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* MaxHeapOperators::operator new(std::size_t size) { return allocateOrThrow(size); }
void* MaxHeapOperators::operator new[](std::size_t size) { return allocateOrThrow(size); }
void MaxHeapOperators::operator delete(void* p) noexcept { std::free(p); }
void MaxHeapOperators::operator delete[](void* p) noexcept { std::free(p); }
void* MaxHeapOperators::operator new(std::size_t, void* where) noexcept { return where; }
void* MaxHeapOperators::operator new[](std::size_t, void* where) noexcept { return where; }
void MaxHeapOperators::operator delete(void*, void*) noexcept {}
void MaxHeapOperators::operator delete[](void*, void*) noexcept {}
