#include "support/input_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace verdigo::fuzz {

namespace {

// The scratch file goes when the process ends normally; a crash leaves it beside the fuzzer's own crash file.
struct ScratchFile {
    std::string path;
    ~ScratchFile() { std::remove(path.c_str()); }
};

} // namespace

std::string InputFile(const uint8_t* data, size_t size, const std::string& extension)
{
    const char* folder = std::getenv("TMPDIR");
    static const ScratchFile scratch{std::string(folder ? folder : "/tmp") + "/verdigo-fuzz-" +
                                     std::to_string(getpid()) + extension};
    const std::string& path = scratch.path;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    if (!file) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

} // namespace verdigo::fuzz
