#pragma once
// Scene files in the host's chunked format: every node (handle, parent, name, transforms, wire colour) with its
// object by class id, the object's parameter block (reference 0) and the object's own chunks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/host_core.h"

namespace verdigo::host {

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes an empty object of a class for loading, or null when the class is unknown.
using ObjectFactory = std::function<Object*(SClass_ID superClass, Class_ID classId)>;

// A larger scene file fails unread.
constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t(1) << 30;

void SaveScene(HostCore& core, std::ostream& out);
// Saves the scene as the whole file `path` (io/file_write.h); throws FileWriteError when it cannot be written.
void SaveSceneFile(HostCore& core, const std::string& path);
// The bytes of the scene read so far and of the whole scene, after each of its chunks.
using LoadSteps = std::function<void(std::size_t done, std::size_t total)>;

// Reads the whole file into a scene of its own, then replaces the open scene with it and runs the post-load
// callbacks. A file that cannot be read completely throws SceneFileError and leaves the open scene as it was.
void LoadScene(HostCore& core, const std::string& path, const ObjectFactory& makeObject, const LoadSteps& steps = {});

} // namespace verdigo::host
