#include "support/input_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace verdigo::fuzz {

std::string InputFile(const uint8_t* data, size_t size, const std::string& extension)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder ? folder : "/tmp") + "/verdigo-fuzz-" + std::to_string(getpid()) +
                             extension;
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
