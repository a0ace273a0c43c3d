#!/usr/bin/env python3
"""Copies SCENE to OUT with the count of every empty source and surface list of its scatter objects raised to
COUNT, the chunks left as short as they were: a small file whose lists claim far more entries than it holds."""
import struct
import sys

from scene_chunks import SOURCES_CHUNK, SURFACES_CHUNK, chunks, object_data

COUNT_BYTES = 4


def main():
    scene, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(scene, "rb") as f:
        data = bytearray(f.read())
    raised = 0
    for object_body, object_length in list(object_data(data)):
        for chunk_id, body, length in chunks(data, object_body, object_body + object_length):
            if chunk_id in (SOURCES_CHUNK, SURFACES_CHUNK) and length == COUNT_BYTES:
                if struct.unpack_from("<I", data, body)[0] == 0:
                    struct.pack_into("<I", data, body, count)
                    raised += 1
    if raised == 0:
        sys.exit(f"{scene}: no empty source or surface list")
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
