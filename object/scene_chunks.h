#pragma once
// The scatter object's own data in a scene file: three chunks, little-endian, floats in IEEE single precision.
#include <cstddef>
#include <cstdint>

const uint16_t CHUNK_SOURCES = 0x1001;
const uint16_t CHUNK_SURFACES = 0x1002;
const uint16_t CHUNK_INSTANCES = 0x1003;

// A stored count above this is not believed: the chunk's content is skipped.
const uint32_t kMaxStoredCount = 10000000;
const size_t kCountBytes = 4;
const size_t kHandleBytes = 4;
// Four transform rows, the source index, the two box corners and the colour.
const size_t kInstanceRecordBytes = 88;
