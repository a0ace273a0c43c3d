#pragma once
// verdigo-host of this build as a child of the test, started without a shell so that the test knows its process id
// (to send it a signal while it runs) and can set limits on it: a file-size limit under which a write fails with
// "File too large" (SIGXFSZ left to its default action, as a shell's `ulimit -f` leaves it: the host must not let it
// end the run), a stack limit, and signals it starts out ignoring (as under nohup). Its standard output and error go
// to pipes, which no file-size limit cuts; the output's pipe may have lost its reader before the host starts, as when
// the command it feeds has ended. No signal leaves a core file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_process.h"

struct HostChildLimits {
    rlim_t fileSizeBytes = RLIM_INFINITY;
    std::vector<int> ignoredSignals;
    bool outputReaderGone = false;
    rlim_t stackBytes = RLIM_INFINITY;   // the main thread's stack, as a shell's `ulimit -s` sets it
};

class HostChild {
public:
    HostChild(const std::vector<std::string>& args, const HostChildLimits& limits = {})
    {
        std::vector<std::string> words{std::string(VERDIGO_BIN_DIR) + "/verdigo-host"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        if (limits.outputReaderGone) {
            close(out[0]);
            out[0] = -1;
        }
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            const rlimit fileSize{limits.fileSizeBytes, limits.fileSizeBytes};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (limits.stackBytes != RLIM_INFINITY) {
                const rlimit stack{limits.stackBytes, limits.stackBytes};
                setrlimit(RLIMIT_STACK, &stack);
            }
            for (const int defaulted : {SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(defaulted, SIG_DFL);
            for (const int ignored : limits.ignoredSignals) signal(ignored, SIG_IGN);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~HostChild()
    {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        close(err_);
    }
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;

    pid_t Pid() const { return pid_; }

    // Whether the host has not ended yet (it is not reaped: Wait still gives its status).
    bool Running() const
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    // Reads both streams to their end and waits for the host; the status is as a shell shows it (128 + N for a
    // host ended by signal N). A host still running after kHostSecondsPerRun is killed (status 124).
    HostRun Wait()
    {
        HostRun run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHostSecondsPerRun);
        bool timedOut = false;
        pollfd streams[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        std::string* texts[2] = {&run.out, &run.err};
        while (streams[0].fd >= 0 || streams[1].fd >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid_, SIGKILL);
                timedOut = true;
                break;
            }
            if (poll(streams, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
            for (int k = 0; k < 2; ++k) {
                if (streams[k].fd < 0 || streams[k].revents == 0) continue;
                char buffer[4096];
                const ssize_t got = read(streams[k].fd, buffer, sizeof(buffer));
                if (got > 0) texts[k]->append(buffer, static_cast<size_t>(got));
                if (got == 0 || (got < 0 && errno != EINTR)) streams[k].fd = -1;
            }
        }
        int raw = 0;
        waitpid(pid_, &raw, 0);
        waited_ = true;
        run.status = timedOut ? 124 : WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
        return run;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool waited_ = false;
};
