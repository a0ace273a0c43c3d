#include "cli/session_entry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "cli/command_list.h"
#include "cli/session_folders.h"
#include "commands/object_commands.h"
#include "session/plugin_module.h"
#include "script/script_error.h"
#include "session/session.h"

namespace verdigo::cli {

namespace {

void PrintClass(ClassDesc& desc, int index)
{
    const Class_ID id = desc.ClassID();
    std::printf("class %d:\n", index);
    std::printf("  name:           %s\n", host::Narrow(desc.ClassName()).c_str());
    std::printf("  category:       %s\n", host::Narrow(desc.Category()).c_str());
    std::printf("  internal name:  %s\n", host::Narrow(desc.InternalName()).c_str());
    std::printf("  super class id: 0x%X\n", static_cast<unsigned>(desc.SuperClassID()));
    std::printf("  class id:       (0x%08X, 0x%08X)\n", static_cast<unsigned>(id.PartA()),
                static_cast<unsigned>(id.PartB()));
    std::printf("  public:         %s\n", desc.IsPublic() ? "yes" : "no");
}

// Prints why a run failed or could not start; true when it went well.
bool Succeeded(const script::RunResult& result)
{
    if (!result.ok) std::cerr << (result.unread ? kErrorPrefix : "") << result.error << "\n";
    return result.ok;
}

// The script and its includes are read and checked before the folders, the module and its log exist, so that a
// script that cannot run leaves nothing behind. The commands are looked up by name alone, without a session.
bool ScriptCanRun(const std::string& path)
{
    script::CommandRegistry registry;
    script::ScriptRunner runner(registry);
    RegisterAllCommands(registry, runner, nullptr);
    return Succeeded(runner.CheckFile(path));
}

} // namespace

int RunInfo(const std::string& modulePath)
{
    try {
        host::PluginModule module(modulePath);
        const ULONG version = module.Version();
        std::printf("module:      %s\n", modulePath.c_str());
        std::printf("description: %s\n", host::Narrow(module.Description()).c_str());
        std::printf("version:     0x%08X (release %u, API %u, SDK revision %u)\n", static_cast<unsigned>(version),
                    static_cast<unsigned>(version >> 16), static_cast<unsigned>((version >> 8) & 0xFF),
                    static_cast<unsigned>(version & 0xFF));
        std::printf("classes:     %d\n", module.NumberClasses());
        for (int i = 0; i < module.NumberClasses(); ++i) {
            if (ClassDesc* desc = module.Class(i)) PrintClass(*desc, i);
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << kErrorPrefix << script::ErrorReason(error) << "\n";
        return EXIT_FAILURE;
    }
}

int RunSession(const SessionOptions& options)
{
    try {
        if (!ScriptCanRun(options.scriptPath)) return EXIT_FAILURE;
        host::Session session({options.outDir, options.driveCDir, options.modulePath}, PrepareSessionFolders(options));
        script::CommandRegistry registry;
        script::ScriptRunner runner(registry);
        RegisterAllCommands(registry, runner, &session);
        if (!Succeeded(runner.RunFile(options.scriptPath))) return EXIT_FAILURE;
        // The module writes its last lines as it unloads: only then can the line say whether the log is whole.
        session.End();
        const std::string incomplete = LogIncompleteness(session);
        std::cout << "session done; the plug-in's log is " << session.LogPath()
                  << (incomplete.empty() ? "" : " (" + incomplete + ")") << "\n";
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << kErrorPrefix << script::ErrorReason(error) << "\n";
        return EXIT_FAILURE;
    }
}

} // namespace verdigo::cli
