#pragma once
// One run of the headless host: the core interface and scene, and the loaded plug-in module.
#include <cstdint>
#include <memory>
#include <string>

#include "core/host_core.h"
#include "io/held_folder.h"
#include "session/plugin_module.h"
#include "session/session_summary.h"

namespace verdigo::host {

struct SessionPaths {
    std::string outDir;
    std::string driveCDir;
    std::string modulePath;
};

// The folders of outDir and driveCDir, held from the moment they were made: the session's files are written from
// them, whatever their paths lead to later.
struct SessionFolders {
    HeldFolder out;
    HeldFolder driveC;
};

class Session {
public:
    // Maps drive C to its held folder, then loads the module (its DllMain writes the log's first lines there).
    Session(const SessionPaths& paths, SessionFolders folders);
    ~Session();
    // Deletes the scene and unloads the module, as the session's end does (the module writes its log's last lines
    // as it goes); nothing but the log's state may be asked afterwards. Once only: the destructor then does nothing.
    void End();

    HostCore& Core() { return *core_; }
    PluginModule& Module() { return *module_; }
    const SessionPaths& Paths() const { return paths_; }
    // The output folder as it was when the session began: every file the session writes is made below it.
    const HeldFolder& OutFolder() const { return folders_.out; }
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
    SessionFolders folders_;
    std::unique_ptr<HostCore> core_;
    std::unique_ptr<PluginModule> module_;
    SessionSummary summary_;
};

} // namespace verdigo::host
