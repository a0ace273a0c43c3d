#pragma once
// The scene-file and OBJ readers take a path: each input is written to one scratch file of this process.
#include <cstddef>
#include <cstdint>
#include <string>

namespace verdigo::fuzz {

// Writes the input to the process's scratch file for `extension` and returns its path.
std::string InputFile(const uint8_t* data, size_t size, const std::string& extension);

} // namespace verdigo::fuzz
