#!/usr/bin/env python3
"""Copies FILE to OUT with the first chunk found along the chunk ids PATH (hexadecimal, outermost first) given once
more at the end of the chunk that holds it, every chunk around it grown to hold the copy: a chunk given twice, after
its siblings, as a reader that kept the last of each would take for the whole."""
import struct
import sys

from scene_chunks import HEADER, chunks


def find(data, path):
    """(headers of the chunks around it, outermost first; offset of its header; offset past it) of the first chunk
    along path, looking into each chunk of a matching id at every level in turn."""
    pending = [([], 0, len(data))]   # (the chunks around, the body to search at the next level), the next on top
    while pending:
        holders, begin, end = pending.pop()
        level = len(holders)
        matches = [(body, length) for chunk_id, body, length in chunks(data, begin, end) if chunk_id == path[level]]
        if level + 1 == len(path):
            if matches:
                body, length = matches[0]
                return holders, body - HEADER, body + length
            continue
        for body, length in reversed(matches):
            pending.append((holders + [body - HEADER], body, body + length))
    sys.exit(f"no chunk along {' '.join(f'{i:04x}' for i in path)}")


def main():
    source, out, path = sys.argv[1], sys.argv[2], [int(word, 16) for word in sys.argv[3:]]
    with open(source, "rb") as f:
        data = bytearray(f.read())
    holders, begin, past = find(data, path)
    copy = data[begin:past]
    end = len(data) if not holders else holders[-1] + HEADER + struct.unpack_from("<I", data, holders[-1] + 2)[0]
    data[end:end] = copy
    for header in holders:
        struct.pack_into("<I", data, header + 2, struct.unpack_from("<I", data, header + 2)[0] + len(copy))
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
