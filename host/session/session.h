#pragma once
// One run of the headless host: the core interface and scene, and the loaded plug-in module.
#include <cstdint>
#include <memory>
#include <string>

#include "core/host_core.h"
#include "session/plugin_module.h"
#include "session/session_summary.h"

namespace verdigo::host {

struct SessionPaths {
    std::string outDir;
    std::string driveCDir;
    std::string modulePath;
};

class Session {
public:
    // Maps drive C, then loads the module (its DllMain writes the log's first lines there).
    explicit Session(const SessionPaths& paths);
    ~Session();

    HostCore& Core() { return *core_; }
    PluginModule& Module() { return *module_; }
    const SessionPaths& Paths() const { return paths_; }
    // The scatter object class of the module; throws when the module does not offer it.
    ClassDesc& ScatterClass();
    std::string LogPath() const;
    // The most of the plug-in's log the host reads: a session logs a few kilobytes.
    static constexpr std::uintmax_t kMaxLogBytes = 64 * 1024 * 1024;
    // The plug-in's log lies in the run's folder, where anything may have been planted under its name: a link there
    // is not followed, and only a regular file (of at most kMaxLogBytes, for the text) is read. Both throw
    // FileReadError with the reason.
    std::string ReadLog() const;
    std::uintmax_t LogSize() const;
    // The system's error that first failed a write of the plug-in to its log (0 when none did): the plug-in goes on
    // without a word, so that the log may lack lines or run two of them together.
    int LogWriteError() const;
    // What the steps so far reported for the closing summary.
    SessionSummary& Summary() { return summary_; }

private:
    SessionPaths paths_;
    std::unique_ptr<HostCore> core_;
    std::unique_ptr<PluginModule> module_;
    SessionSummary summary_;
};

} // namespace verdigo::host
