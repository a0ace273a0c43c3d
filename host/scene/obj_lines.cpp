#include "scene/obj_lines.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace verdigo::host {

namespace {

const char* const kBlanks = " \t";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether the integer that atoi would read at the start of `part` fits an int.
bool FitsInt(std::string_view part)
{
    size_t at = 0;
    while (at < part.size() && std::isspace(static_cast<unsigned char>(part[at]))) ++at;
    const bool negative = at < part.size() && part[at] == '-';
    if (at < part.size() && (part[at] == '-' || part[at] == '+')) ++at;
    long long value = 0;
    const long long bound = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; at < part.size() && part[at] >= '0' && part[at] <= '9'; ++at) {
        value = value * 10 + (part[at] - '0');
        if (value > bound) return false;
    }
    return true;
}

// Each corner of a face line is a run of non-blanks whose parts, split at '/', are indices.
void CheckFaceIndices(std::string_view corners, int line)
{
    size_t at = 0;
    while (at < corners.size()) {
        at = corners.find_first_not_of(kBlanks, at);
        if (at == std::string_view::npos) return;
        const size_t end = std::min(corners.find_first_of(kBlanks, at), corners.size());
        const std::string_view corner = corners.substr(at, end - at);
        for (size_t part = 0; part <= corner.size();) {
            const size_t slash = std::min(corner.find('/', part), corner.size());
            if (!FitsInt(corner.substr(part, slash - part))) {
                throw ObjLineError("line " + std::to_string(line) + ": face index " +
                                   std::string(corner.substr(part, slash - part)) + " lies beyond the int range");
            }
            part = slash + 1;
        }
        at = end;
    }
}

} // namespace

std::vector<int> ScanObjLines(std::string_view text)
{
    std::vector<int> vertexLines;
    int line = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++line;
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        // The reader sees a line as a C string: it ends at a NUL byte.
        content = content.substr(0, content.find('\0'));
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        const size_t first = content.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || first + 1 >= content.size() || !IsBlank(content[first + 1])) continue;
        if (content[first] == 'v') vertexLines.push_back(line);
        if (content[first] == 'f') CheckFaceIndices(content.substr(first + 2), line);
    }
    return vertexLines;
}

} // namespace verdigo::host
