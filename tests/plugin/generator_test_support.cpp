#include "generator_test_support.h"

#include <sstream>

namespace verdigo::test {

namespace {

// Undoes MT19937's output tempering: the state word that yields `output`.
uint32_t Untempered(uint32_t y)
{
    y ^= y >> 18;
    y ^= (y << 15) & 0xEFC60000u;
    uint32_t x = y;
    for (int i = 0; i < 4; ++i) x = y ^ ((x << 7) & 0x9D2C5680u);
    y = x;
    x = y ^ (y >> 11);
    return y ^ (x >> 11);
}

} // namespace

// Its last 624 words are zero except those that the recurrence copies into the next words unchanged (offset 397),
// which hold the untempered outputs.
std::mt19937 GeneratorYielding(const std::vector<uint32_t>& outputs)
{
    std::vector<uint32_t> words(std::mt19937::state_size, 0);
    for (size_t i = 0; i < outputs.size(); ++i) words[std::mt19937::shift_size + i] = Untempered(outputs[i]);
    std::stringstream text;
    for (uint32_t word : words) text << word << ' ';
    std::mt19937 generator;
    text >> generator;
    return generator;
}

} // namespace verdigo::test
