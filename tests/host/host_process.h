#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// What a program run by a test printed and returned.
struct HostRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A run that takes longer is killed (status 124): a hang fails its test instead of stalling the suite.
constexpr int kHostSecondsPerRun = 120;

// Runs ARGV (its first word found on PATH) in `folder`, which also takes the captured streams (host_stdout.txt and
// host_stderr.txt). No shell comes between: each word reaches the program as it is, whatever spaces, quotes or
// letters of other scripts a path holds. The status is -1 when the program did not exit by itself.
inline HostRun RunProgram(const std::vector<std::string>& argv, const std::string& folder)
{
    const std::string outPath = folder + "/host_stdout.txt";
    const std::string errPath = folder + "/host_stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    HostRun run;
    if (spawnError != 0) {
        run.err = argv[0] + ": " + std::strerror(spawnError);
        return run;
    }
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read(outPath);
    run.err = read(errPath);
    return run;
}

// The words of a line of plain words ("help run", "prlimit --as=104857600"), split at spaces. A word that may hold
// a space, as any path may, goes into an argv of its own instead.
inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Runs `PREFIX BIN_DIR/verdigo-host ARGS` in `folder` as RunProgram does, under the time limit; PREFIX runs the host
// under other limits or as another user.
inline HostRun RunHostArgs(const std::vector<std::string>& args, const std::string& folder,
                           const std::vector<std::string>& prefix = {}, const std::string& binDir = VERDIGO_BIN_DIR)
{
    std::vector<std::string> argv = prefix;
    argv.insert(argv.end(), {"timeout", "-k", "5", std::to_string(kHostSecondsPerRun), binDir + "/verdigo-host"});
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, folder);
}

// RunHostArgs for ARGS and PREFIX written as lines of plain words.
inline HostRun RunHost(const std::string& args, const std::string& folder, const std::string& prefix = "",
                       const std::string& binDir = VERDIGO_BIN_DIR)
{
    return RunHostArgs(Words(args), folder, Words(prefix), binDir);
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
