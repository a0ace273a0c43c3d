"""The chunks of the host's scene files: a 6-byte header (the id as 16 bits, the body's length as 32 bits, both
little-endian) before the body, which in a container holds further chunks."""
import struct

OBJECT_DATA_CHUNK = 0x0023
SOURCES_CHUNK = 0x1001
SURFACES_CHUNK = 0x1002
HEADER = 6


def chunks(data, begin, end):
    """(id, body offset, body length) of each whole chunk in data[begin:end], up to the first that does not fit."""
    at = begin
    while end - at >= HEADER:
        chunk_id, length = struct.unpack_from("<HI", data, at)
        body = at + HEADER
        if length > end - body:
            return
        yield chunk_id, body, length
        at = body + length


def object_data(data, begin=0, end=None):
    """(body offset, body length) of each object-data chunk (id 0x0023), looked for inside every other chunk."""
    end = len(data) if end is None else end
    for chunk_id, body, length in chunks(data, begin, end):
        if chunk_id == OBJECT_DATA_CHUNK:
            yield body, length
        else:
            yield from object_data(data, body, body + length)
