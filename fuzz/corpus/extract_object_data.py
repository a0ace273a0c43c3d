#!/usr/bin/env python3
"""Writes the scatter objects' data chunks (id 0x0023, beginning with the sources chunk 0x1001) found in the given
scene files into OUT_DIR, once per distinct content: the bytes that the object's Load reads through ILoad, as seeds
for fuzz_object_load."""
import os
import struct
import sys

OBJECT_DATA_CHUNK = 0x0023
SOURCES_CHUNK = 0x1001
HEADER = 6


def payloads(data, begin, end):
    at = begin
    while end - at >= HEADER:
        chunk_id, length = struct.unpack_from("<HI", data, at)
        body = at + HEADER
        if length > end - body:
            return
        if chunk_id == OBJECT_DATA_CHUNK:
            yield data[body:body + length]
        else:
            yield from payloads(data, body, body + length)
        at = body + length


def main():
    out_dir, scenes = sys.argv[1], sys.argv[2:]
    written = set()
    for scene in scenes:
        with open(scene, "rb") as f:
            data = f.read()
        name = os.path.splitext(os.path.basename(scene))[0]
        scatter = [p for p in payloads(data, 0, len(data)) if p[:2] == struct.pack("<H", SOURCES_CHUNK)]
        for k, payload in enumerate(p for p in scatter if p not in written):
            written.add(payload)
            with open(os.path.join(out_dir, f"{name}-{k}.bin"), "wb") as f:
                f.write(payload)


if __name__ == "__main__":
    main()
