#include "io/folder_links.h"

#include <system_error>

namespace verdigo::host {

namespace fs = std::filesystem;

namespace {

// A part that does not exist yet is no link; a check that cannot run stops the write that asked for it.
bool IsLink(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error && status.type() != fs::file_type::not_found) throw std::system_error(error);
    return fs::is_symlink(status);
}

// Where a path leads without following links: absolute, with `.` and `..` taken out.
fs::path Place(const fs::path& path)
{
    std::error_code ignored;
    return fs::absolute(path, ignored).lexically_normal();
}

bool StrictlyBelow(const fs::path& place, const fs::path& top)
{
    const fs::path relative = place.lexically_relative(top);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

} // namespace

fs::path FirstLinkBelow(const fs::path& top, const fs::path& below)
{
    fs::path folder = top;
    for (const fs::path& part : below) {
        folder /= part;
        if (IsLink(folder)) return folder;
    }
    return {};
}

fs::path PlaceBelow(const fs::path& top, const fs::path& path)
{
    const fs::path relative = Place(path).lexically_relative(Place(top));
    return relative.empty() || *relative.begin() == ".." ? fs::path() : relative;
}

fs::path FirstLinkInside(const fs::path& top, const fs::path& path)
{
    const fs::path topPlace = Place(top);
    fs::path step;
    for (const fs::path& part : path) {
        step /= part;
        if (StrictlyBelow(Place(step), topPlace) && IsLink(step)) return step;
    }
    return {};
}

} // namespace verdigo::host
