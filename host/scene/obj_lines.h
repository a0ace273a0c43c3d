#pragma once
// What the OBJ reader leaves unsaid about a file's lines: where each vertex was written, and face indices it would
// read wrapped (it converts them with atoi, so 99999999999999999999 becomes -1, the last vertex).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace verdigo::host {

// "line N: ..." for a face index beyond the int range.
class ObjLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line number of each vertex line, in file order; lines are counted as the reader counts them (each LF, CR or
// CR LF ends one). Throws ObjLineError for the first face index that does not fit an int.
std::vector<int> ScanObjLines(std::string_view text);

} // namespace verdigo::host
