#pragma once
// What `verdigo-host run --out FOLDER/out` sets up before a session: the output folder and the drive's temp folder,
// made and held.
#include "cli/session_folders.h"
#include "script_test_folder.h"

namespace verdigo::test {

inline host::SessionFolders PreparedFolders(const ScriptTestFolder& folder)
{
    cli::SessionOptions options;
    options.outDir = folder.Path("out");
    options.driveCDir = folder.Path("out/drive_c");
    return cli::PrepareSessionFolders(options);
}

} // namespace verdigo::test
