#include "session/session.h"

#include <stdexcept>
#include <win32_host.h>

#include "io/file_read.h"

namespace verdigo::host {

namespace {
const Class_ID kScatterClassId(0x46A11A7E, 0x20260505);
// Milliseconds between input events when a session starts, whatever an earlier session in the process set.
const DWORD kInputStepAtStart = 1000;
const char* const kLogName = "the plug-in's log";
// The log as the plug-in names it, on the drive C that LogPath() lies on.
const char* const kLogWindowsPath = "C:\\temp\\VerdigoTool_debug.log";
} // namespace

Session::Session(const SessionPaths& paths, SessionFolders folders) : paths_(paths), folders_(std::move(folders))
{
    Win32HoldDriveRoot('C', paths.driveCDir.c_str(), folders_.driveC.Descriptor());
    Win32SetInputTimeStep(kInputStepAtStart);
    core_ = std::make_unique<HostCore>();
    core_->SetViewportRedraw(true);
    module_ = std::make_unique<PluginModule>(paths.modulePath);
}

Session::~Session()
{
    End();
}

void Session::End()
{
    if (!core_) return;
    // Objects made by the module go before the module's code does.
    core_->SetViewportRedraw(false);
    core_->DeleteAllNodes();
    module_.reset();
    core_.reset();
}

ClassDesc& Session::ScatterClass()
{
    ClassDesc* desc = module_->FindClass(GEOMOBJECT_CLASS_ID, kScatterClassId);
    if (!desc) throw std::runtime_error("the module offers no scatter object class");
    return *desc;
}

std::string Session::LogPath() const
{
    return paths_.driveCDir + "/temp/VerdigoTool_debug.log";
}

std::string Session::ReadLog() const
{
    return ReadWholeFile(LogPath(), kMaxLogBytes, kLogName, LastLink::Refuse);
}

std::uintmax_t Session::LogSize() const
{
    return RegularFileSize(LogPath(), kLogName, LastLink::Refuse);
}

int Session::LogWriteError() const
{
    return Win32StreamWriteError(kLogWindowsPath);
}

} // namespace verdigo::host
