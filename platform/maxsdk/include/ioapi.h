#pragma once
// Scene-file streams as the host hands them to an object's Save and Load. A file is a tree of chunks: each has a
// 16-bit id and a length, and holds either raw bytes or further chunks. The host implements both interfaces.
#include <windows.h>
#include "animtbl.h"
#include "baseinterface.h"

class ILoad;

// Run by the host once the whole scene has been read, so that node handles resolve; higher priority runs later.
class PostLoadCallback : public InterfaceServer {
public:
    virtual void proc(ILoad* iload) = 0;
    virtual int Priority() { return 5; }
};

class ISave : public MaxHeapOperators {
public:
    virtual ~ISave() = default;
    // Opens a chunk inside the current one; every BeginChunk is matched by one EndChunk.
    virtual void BeginChunk(WORD id) = 0;
    virtual void EndChunk() = 0;
    // Appends raw bytes to the open chunk; *written receives the number of bytes taken.
    virtual IOResult Write(const void* buffer, ULONG bytes, ULONG* written) = 0;
};

class ILoad : public MaxHeapOperators {
public:
    virtual ~ILoad() = default;
    // Enters the next chunk of the current level: IO_OK, or IO_END when the level holds no more chunks.
    virtual IOResult OpenChunk() = 0;
    virtual WORD CurChunkID() = 0;
    // The number of payload bytes of the open chunk (its header excluded).
    virtual ULONGLONG CurChunkLength() = 0;
    // Leaves the open chunk, skipping whatever of it was not read.
    virtual IOResult CloseChunk() = 0;
    // Reads up to `bytes` of the open chunk; never reads past its end. *read receives the number of bytes read,
    // and the result is IO_ERROR when that is fewer than asked.
    virtual IOResult Read(void* buffer, ULONG bytes, ULONG* read) = 0;
    // The host owns the callback from here on and runs it after the scene is read; callbacks delete themselves.
    virtual void RegisterPostLoadCallback(PostLoadCallback* callback) = 0;
};
