#pragma once
// Generators whose next outputs a test chooses, so that placements and dabs can be checked against known draws.
#include <cstdint>
#include <random>
#include <vector>

namespace verdigo::test {

// Generator outputs that give these uniform values (the top 24 bits are the value).
constexpr uint32_t kHalf = 0x80000000u;          // u = 0.5
constexpr uint32_t kThreeQuarters = 0xC0000000u; // u = 0.75
constexpr uint32_t kQuarter = 0x40000000u;       // u = 0.25
constexpr uint32_t kEighth = 0x20000000u;        // u = 0.125

// A generator whose next outputs are `outputs` (at most 227 of them); the outputs after them are 0.
std::mt19937 GeneratorYielding(const std::vector<uint32_t>& outputs);

} // namespace verdigo::test
