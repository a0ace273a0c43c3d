#pragma once
// A mesh's setNumVerts and setNumFaces answer FALSE when they cannot make room, as the host SDK's do. The host's
// builders and loader then fail as any allocation that fails does (the line ends "out of memory") instead of writing
// through arrays that were never made; their counts stay far below the arrays' size limit, so memory is the reason.
#include <max.h>
#include <new>

namespace verdigo::host {

inline void RequireMeshRoom(BOOL made)
{
    if (!made) throw std::bad_alloc();
}

} // namespace verdigo::host
