#include "io/folder_links.h"

#include <system_error>

namespace verdigo::host {

namespace fs = std::filesystem;

fs::path FirstLinkBelow(const fs::path& top, const fs::path& below)
{
    fs::path folder = top;
    for (const fs::path& part : below) {
        folder /= part;
        std::error_code ignored;
        if (fs::is_symlink(fs::symlink_status(folder, ignored))) return folder;
    }
    return {};
}

} // namespace verdigo::host
