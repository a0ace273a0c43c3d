#pragma once
// What the run writes stays below the folders its runner named (--out, --drive-c): a link planted in them, to a folder
// anywhere, would lead a write elsewhere. Those folders themselves may be links; what lies below them may not.
#include <filesystem>

namespace verdigo::host {

// The first of top/a, top/a/b, ... (for `below` = a/b/...) that is a symbolic link, or an empty path when none is.
// Parts that do not exist yet are no links; a part that cannot be looked at throws std::system_error with the
// system's reason (both functions).
std::filesystem::path FirstLinkBelow(const std::filesystem::path& top, const std::filesystem::path& below);

// The first folder on the way of `path`, as written (a, a/b, ...), that lies below `top` and is a symbolic link, or an
// empty path. A path may reach below `top` however it is written (`./out/x`, `/abs/out/x`, `elsewhere/../out/x`), so
// each step is placed by its absolute form; a step through `..` is placed rightly as long as no step below `top`
// before it was a link, which is what this refuses.
std::filesystem::path FirstLinkInside(const std::filesystem::path& top, const std::filesystem::path& path);

// Where `path` lies below `top` as both are written, placed as FirstLinkInside places them: "a/b" for top/a/b, "."
// for top itself, an empty path when it lies elsewhere.
std::filesystem::path PlaceBelow(const std::filesystem::path& top, const std::filesystem::path& path);

} // namespace verdigo::host
