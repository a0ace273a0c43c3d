#!/usr/bin/env python3
"""Writes the scatter objects' data chunks (id 0x0023, beginning with the sources chunk 0x1001) found in the given
scene files into OUT_DIR, once per distinct content: the bytes that the object's Load reads through ILoad, as seeds
for fuzz_object_load."""
import os
import struct
import sys

from scene_chunks import SOURCES_CHUNK, object_data


def main():
    out_dir, scenes = sys.argv[1], sys.argv[2:]
    written = set()
    for scene in scenes:
        with open(scene, "rb") as f:
            data = f.read()
        name = os.path.splitext(os.path.basename(scene))[0]
        payloads = (data[body:body + length] for body, length in object_data(data))
        scatter = [p for p in payloads if p[:2] == struct.pack("<H", SOURCES_CHUNK)]
        for k, payload in enumerate(p for p in scatter if p not in written):
            written.add(payload)
            with open(os.path.join(out_dir, f"{name}-{k}.bin"), "wb") as f:
                f.write(payload)


if __name__ == "__main__":
    main()
