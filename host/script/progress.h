#pragma once

#include <chrono>
#include <cstddef>
#include <iostream>
#include <string>

namespace verdigo::script {

// Between the first and the last, progress lines come at most this often, so a loop may report every step.
constexpr std::chrono::milliseconds kProgressInterval(250);

// A line "label: done/total" for long steps (renders, big paints). Prints the start (done 0) and
// the end (done >= total) and, between them, at most four lines a second, so a loop may call it
// on every step.
// Safe to call from several threads.
void Progress(const std::string& label, std::size_t done, std::size_t total, std::ostream& out = std::cerr);

} // namespace verdigo::script
