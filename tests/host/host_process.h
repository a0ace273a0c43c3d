#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What verdigo-host of this build printed and returned when run as a user runs it from a shell.
struct HostRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A run that takes longer is killed (status 124): a hang fails its test instead of stalling the suite.
constexpr int kHostSecondsPerRun = 120;

// Runs `PREFIX BIN_DIR/verdigo-host ARGS` in `folder`, which also takes the captured streams. ARGS and PREFIX go
// through the shell as written; PREFIX runs the host under other limits or as another user.
inline HostRun RunHost(const std::string& args, const std::string& folder, const std::string& prefix = "",
                       const std::string& binDir = VERDIGO_BIN_DIR)
{
    const auto read = [&](const char* name) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::string command = "cd '" + folder + "' && " + prefix + " timeout -k 5 " +
                                std::to_string(kHostSecondsPerRun) + " '" + binDir + "/verdigo-host' " + args +
                                " >host_stdout.txt 2>host_stderr.txt";
    const int raw = std::system(command.c_str());
    HostRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read("host_stdout.txt");
    run.err = read("host_stderr.txt");
    return run;
}

// Copies verdigo-host, the module and the platform libraries of this build into `bin`, to run them from elsewhere.
inline void CopyHostBinaries(const std::string& bin)
{
    namespace fs = std::filesystem;
    fs::create_directories(bin);
    for (const fs::directory_entry& file : fs::directory_iterator(VERDIGO_BIN_DIR)) {
        const std::string name = file.path().filename().string();
        if (name == "verdigo-host" || name == "VerdigoTool.dlo" || file.path().extension() == ".so") {
            fs::copy_file(file.path(), fs::path(bin) / name);
        }
    }
}
