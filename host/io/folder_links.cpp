#include "io/folder_links.h"

#include <system_error>

namespace verdigo::host {

namespace fs = std::filesystem;

namespace {

bool IsLink(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(path, ignored));
}

// Where a path leads without following links: absolute, with `.`, `..` and a closing separator taken out.
fs::path Place(const fs::path& path)
{
    std::error_code ignored;
    fs::path place = fs::absolute(path, ignored).lexically_normal();
    return place.has_filename() ? place : place.parent_path();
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

fs::path FirstLinkInside(const fs::path& top, const fs::path& path)
{
    const fs::path topPlace = Place(top);
    fs::path step;
    for (const fs::path& part : path) {
        // A closing separator would have the link followed.
        if (part.empty()) continue;
        step /= part;
        if (StrictlyBelow(Place(step), topPlace) && IsLink(step)) return step;
    }
    return {};
}

} // namespace verdigo::host
