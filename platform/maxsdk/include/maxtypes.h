// Basic host types: time and the identifiers of classes, super classes and interfaces.
#pragma once

#include <cstdint>

// Time is counted in ticks; one frame is TicksPerFrame ticks.
typedef int TimeValue;

constexpr TimeValue TIME_NegInfinity = -2147483647 - 1;  // 0x80000000
constexpr TimeValue TIME_PosInfinity = 2147483647;       // 0x7FFFFFFF
constexpr int TicksPerFrame = 160;

typedef uint32_t SClass_ID;

// Two 32-bit words naming something; Derived keeps class ids and interface ids apart as types.
template <typename Derived>
class WordPairId {
public:
    constexpr WordPairId() = default;
    constexpr WordPairId(uint32_t partA, uint32_t partB) : a(partA), b(partB) {}
    constexpr uint32_t PartA() const { return a; }
    constexpr uint32_t PartB() const { return b; }
    void SetPartA(uint32_t partA) { a = partA; }
    void SetPartB(uint32_t partB) { b = partB; }
    constexpr bool operator==(const Derived& o) const { return a == o.a && b == o.b; }
    constexpr bool operator!=(const Derived& o) const { return !(*this == o); }
    // Ordered so that an id can key a map.
    constexpr bool operator<(const Derived& o) const { return a < o.a || (a == o.a && b < o.b); }

private:
    uint32_t a = 0xFFFFFFFF;
    uint32_t b = 0xFFFFFFFF;
};

// Names a plug-in class.
class Class_ID : public WordPairId<Class_ID> {
public:
    using WordPairId::WordPairId;
};

// Names a function-publishing interface.
class Interface_ID : public WordPairId<Interface_ID> {
public:
    using WordPairId::WordPairId;
};
