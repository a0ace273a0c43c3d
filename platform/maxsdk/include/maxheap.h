// Objects that the host may delete (and the plug-in may delete for the host) derive from
// MaxHeapOperators, so that both sides allocate and free them on one heap.
#pragma once

#include <cstddef>
#include <new>

class MaxHeapOperators {
public:
    // Throw std::bad_alloc when the heap is exhausted, like the global operator new.
    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
    // Nothrow forms: null instead of an exception when the heap is exhausted. The deletes free what a nothrow
    // new gave when the constructor throws.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p, const std::nothrow_t&) noexcept;
    // Placement forms: construct in storage the caller owns; nothing is freed.
    static void* operator new(std::size_t size, void* where) noexcept;
    static void* operator new[](std::size_t size, void* where) noexcept;
    static void operator delete(void* p, void* where) noexcept;
    static void operator delete[](void* p, void* where) noexcept;
};
