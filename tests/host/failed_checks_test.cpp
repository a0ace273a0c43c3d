// A check that guards a write, and the calls that make and hold the run's folders, fail closed: when the system
// refuses one, the write or the run stops and says the system's reason for that very call. The refusals are
// injected with a seccomp filter in a child process, which works whoever runs the tests (root passes permissions).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

#include "cli/session_folders.h"
#include "commands/output_files.h"
#include "io/file_write.h"
#include "script_test_folder.h"

namespace {

using namespace verdigo;

// A system call that fails with `error` whenever its argument `argIndex` equals `argValue`.
struct Refusal {
    long call;
    unsigned argIndex;
    unsigned argValue;
    int error;
};

// Runs `action` in a child process in which the system refuses `refusal`; returns what the action threw ("" when
// it returned).
std::string Refused(const Refusal& refusal, const std::function<void()>& action)
{
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(refusal.call), 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                     static_cast<unsigned>(offsetof(seccomp_data, args) + sizeof(__u64) * refusal.argIndex)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refusal.argValue, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(refusal.error)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
        std::string thrown;
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
            thrown = "cannot install the filter";
        } else {
            try {
                action();
            } catch (const std::exception& error) {
                thrown = error.what();
            }
        }
        const ssize_t written = write(channel[1], thrown.data(), thrown.size());
        _exit(written == static_cast<ssize_t>(thrown.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string thrown;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;) thrown.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? thrown : "the child failed: " + thrown;
}

// lstat(), as the C library makes it.
Refusal RefusedLstat(int error)
{
    return {SYS_newfstatat, 3, AT_SYMLINK_NOFOLLOW, error};
}

TEST(FailedChecks, StopTheWriteOrTheRunWithTheSystemsReason)
{
    const ScriptTestFolder folder;
    cli::SessionOptions options;
    options.outDir = folder.Path("out");
    options.driveCDir = folder.Path("out/drive_c");
    const std::string temp = folder.Path("out/drive_c/temp");
    const auto prepare = [&] { cli::PrepareSessionFolders(options); };
    const auto save = [&] {
        const host::HeldFolder out = host::HeldFolder::OpenAt(folder.Path("old"));
        host::WriteWholeFile(host::FileTarget{out, "x.vsc", folder.Path("old/x.vsc")},
                             [](std::ostream& stream) { stream << "new"; });
    };
    const auto checkName = [&] { host::OutputPath(folder.Path("old"), "save", "sub/x.vsc"); };
    const struct {
        const char* what;
        Refusal refusal;
        std::function<void()> action;
        std::string thrown;
    } cases[] = {
        {"looking for links on the way to the plug-in's temp folder", RefusedLstat(EIO), prepare,
         "cannot make the plug-in's temp folder " + temp + ": Input/output error"},
        {"looking for links on the way to a file to write", RefusedLstat(EIO), checkName,
         "save: sub/x.vsc: cannot check its folders for links: Input/output error"},
        {"looking at the file that a write replaces", RefusedLstat(EACCES), save,
         "cannot write " + folder.Path("old/x.vsc") + ": Permission denied"},
        {"making the output folder", {SYS_mkdirat, 2, 0777, EROFS}, prepare,
         "cannot make the output folder " + folder.Path("out") + ": Read-only file system"},
        {"reaching the drive's folder from the output folder", {SYS_openat2, 3, sizeof(open_how), EIO}, prepare,
         "cannot make the plug-in's temp folder " + temp + ": Input/output error"},
        // A kernel without openat2: the folders are walked instead.
        {"a kernel without openat2", {SYS_openat2, 3, sizeof(open_how), ENOSYS}, prepare, ""},
        {"a sandbox that refuses openat2 as not permitted", {SYS_openat2, 3, sizeof(open_how), EPERM}, prepare, ""},
    };
    folder.Write("old/x.vsc", "older");
    folder.Write("old/sub/kept", "");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(folder.Path("out"));
        EXPECT_EQ(Refused(row.refusal, row.action), row.thrown);
        EXPECT_EQ(std::filesystem::is_directory(temp), row.thrown.empty());
        EXPECT_EQ(folder.Read("old/x.vsc"), "older");
    }
}

// Writes "new" over the older file out/x.vsc of `folder` while the system refuses `refusal`; returns what the write
// threw ("" when it went well) and the file as it then stands.
std::string WriteOverOlderFile(const ScriptTestFolder& folder, const Refusal& refusal, struct stat* written)
{
    const std::string thrown = Refused(refusal, [&] {
        const host::HeldFolder out = host::HeldFolder::OpenAt(folder.Path("out"));
        host::WriteWholeFile(host::FileTarget{out, "x.vsc", folder.Path("out/x.vsc")},
                             [](std::ostream& stream) { stream << "new"; });
    });
    if (stat(folder.Path("out/x.vsc").c_str(), written) != 0) return "the file is gone";
    return thrown;
}

// A file made to replace a private one is private from the moment it is made, not only once its permissions are
// set: were setting them to do nothing, it would still be its owner's alone.
TEST(FailedChecks, AFileReplacingAPrivateOneIsNeverOpenToOthers)
{
    const ScriptTestFolder folder;
    folder.Write("out/x.vsc", "older");
    ASSERT_EQ(chmod(folder.Path("out/x.vsc").c_str(), 0640), 0);
    const Refusal fchmodDoesNothing{SYS_fchmod, 1, 0640, 0};
    struct stat written {};
    EXPECT_EQ(WriteOverOlderFile(folder, fchmodDoesNothing, &written), "");
    EXPECT_EQ(written.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.Read("out/x.vsc"), "new");
}

// A writer that may not give the file to the older file's owner still gives it the older file's group (one it
// belongs to), as a writer without privileges would: here the change of owner is refused as it would be to them.
TEST(FailedChecks, AFileWhoseOwnerCannotBeKeptKeepsItsGroup)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving the older file another group takes root";
    const ScriptTestFolder folder;
    folder.Write("out/x.vsc", "older");
    const gid_t group = 4242;
    ASSERT_EQ(chown(folder.Path("out/x.vsc").c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(chmod(folder.Path("out/x.vsc").c_str(), 0660), 0);
    const Refusal ownerRefused{SYS_fchown, 1, geteuid(), EPERM};
    struct stat written {};
    EXPECT_EQ(WriteOverOlderFile(folder, ownerRefused, &written), "");
    EXPECT_EQ(written.st_gid, group);
    EXPECT_EQ(written.st_mode & 0777, 0660u);
    EXPECT_EQ(folder.Read("out/x.vsc"), "new");
}

} // namespace
