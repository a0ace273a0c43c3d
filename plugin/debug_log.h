#pragma once
// The diagnostic log "C:\temp\VerdigoTool_debug.log": one printf-style line per call, flushed at once,
// callable from any thread. The first line of each host process starts the file afresh.
void DebugLog(const char* format, ...);
