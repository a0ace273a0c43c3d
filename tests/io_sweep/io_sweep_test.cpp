// The I/O sweep: one session that reads and writes every kind of file the host and the plug-in touch (an included
// script, an OBJ import, a scene saved over an older one, loaded and saved again, the plug-in's log, a mesh,
// particles, a snapshot, a render report, the summary) is played once to count its file-system calls, then once
// for each call and each error a disk may give with that call failing (fault_shim.c, preloaded, fails it). Every
// run must end by itself (no signal, no sanitizer report, no hang) either as the fault-free run did, with the same
// files, or with status 1 and a message that names the line and the system's reason; an older file of an output's
// name stays byte for byte until the new one is whole, no partial file stays behind, and nothing is written outside
// the output folder.
//
// VERDIGO_IO_SWEEP_EVERY=N plays every Nth case only (a quick look while working); VERDIGO_IO_SWEEP_JOBS=N runs N at
// once (default: one for each processor).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host_process.h"

namespace {

namespace fs = std::filesystem;

const int kSecondsPerRun = 60;
const char* const kLog = "out/drive_c/temp/VerdigoTool_debug.log";
const char* const kPartialSuffix = ".partial";

// An error the shim gives; a retried one is one the caller must try again after, so that the run goes on as if
// nothing had failed.
struct Fault {
    const char* name;
    int number;
    bool retried;
};
const Fault kEIO{"EIO", EIO, false};
const Fault kENOSPC{"ENOSPC", ENOSPC, false};
const Fault kEACCES{"EACCES", EACCES, false};
const Fault kEINTR{"EINTR", EINTR, true};
const Fault kShort{"SHORT", 0, true};

// The errors each kind of call meets: a transfer may also be interrupted or moved short; only what may allocate
// space runs out of it; what looks a name up may be refused it.
std::vector<Fault> FaultsFor(const std::string& kind)
{
    if (kind == "read") return {kEIO, kEINTR, kShort};
    if (kind == "write") return {kEIO, kENOSPC, kEINTR, kShort};
    if (kind == "open" || kind == "mkdir" || kind == "rename") return {kEIO, kENOSPC, kEACCES};
    if (kind == "close" || kind == "fsync") return {kEIO, kENOSPC};
    return {kEIO, kEACCES};
}

// What a folder holds: each file's bytes by its path below the folder ("/" for a folder, "->TARGET" for a link).
using Tree = std::map<std::string, std::string>;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

Tree Snapshot(const fs::path& folder)
{
    Tree tree;
    if (!fs::exists(folder)) return tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            tree[name] = "->" + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "/";
        } else {
            tree[name] = ReadBytes(entry.path());
        }
    }
    return tree;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The log's lines in order of text, with the addresses it names masked: they change from run to run, and the
// render's threads write theirs in any order.
std::vector<std::string> LogLines(const std::string& log)
{
    std::vector<std::string> lines = Lines(std::regex_replace(log, std::regex("0x[0-9a-f]+"), "0x?"));
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool IsPartial(const std::string& name)
{
    const std::string file = fs::path(name).filename().string();
    return file.size() > std::strlen(kPartialSuffix) && file[0] == '.' &&
           file.compare(file.size() - std::strlen(kPartialSuffix), std::string::npos, kPartialSuffix) == 0;
}

// One play of the session: the calls to fail (none for a counting run) and the error they fail with.
struct Case {
    std::vector<std::string> keys;
    Fault fault = kEIO;

    std::string Name() const
    {
        std::string name = fault.name;
        for (const std::string& key : keys) name += " [" + key + "]";
        return name;
    }
};

struct Played {
    HostRun run;
    std::vector<std::string> calls; // "KIND OCCURRENCE PATH" as the shim counted them
    std::vector<std::string> failed;
    Tree root;                      // the run's root after it: in/ (the session) and out/
};

class Sweep {
public:
    // Plays `script` of the folder `session` (below tests/io_sweep) in runs below `work`.
    Sweep(fs::path work, const std::string& session, const std::string& script)
        : work_(std::move(work)), session_(fs::path(VERDIGO_SOURCE_DIR) / "tests/io_sweep" / session),
          script_("in/" + script)
    {
    }

    // The session's outputs, as some earlier run left them, so that each run must keep or replace them whole.
    void SetOlderFiles(const Tree& out)
    {
        for (const auto& [name, bytes] : out) {
            if (bytes != "/" && name != fs::path(kLog).lexically_relative("out").string()) {
                older_["out/" + name] = "an older " + name + "\n";
            }
        }
    }

    Played Play(const Case& c, const std::string& name) const
    {
        const fs::path folder = work_ / name;
        const fs::path root = folder / "root";
        fs::create_directories(root / "out");
        fs::copy(session_, root / "in", fs::copy_options::recursive);
        for (const auto& [file, bytes] : older_) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file, std::ios::binary) << bytes;
        }
        std::string keys;
        for (const std::string& key : c.keys) keys += (keys.empty() ? "" : "|") + key;
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::vector<std::string> argv = {
            "env", "-C", root.string(), "LD_PRELOAD=" + std::string(VERDIGO_FAULT_SHIM),
            // The sanitizer's runtime would rather come first; the shim passes every call on to it.
            "ASAN_OPTIONS=" + std::string(asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0",
            "VERDIGO_FAULT_ROOT=" + root.string(), "VERDIGO_FAULT_COUNT=" + (folder / "calls").string(),
            "VERDIGO_FAULT_AT=" + keys, "VERDIGO_FAULT=" + std::string(c.fault.name), "timeout", "-k", "5",
            std::to_string(kSecondsPerRun), std::string(VERDIGO_BIN_DIR) + "/verdigo-host", "run", script_,
            "--out", "out"};
        Played played;
        played.run = RunProgram(argv, folder.string());
        for (const std::string& line : Lines(ReadBytes(folder / "calls"))) {
            const std::string failed = "FAILED ";
            if (line.compare(0, failed.size(), failed) == 0) {
                played.failed.push_back(line.substr(failed.size()));
                played.calls.push_back(line.substr(failed.size()));
            } else {
                played.calls.push_back(line);
            }
        }
        played.root = Snapshot(root);
        fs::remove_all(folder);
        return played;
    }

    const std::map<std::string, std::string>& Older() const { return older_; }

private:
    fs::path work_;
    fs::path session_;
    std::string script_;
    std::map<std::string, std::string> older_;
};

// What was wrong with a run that failed a call, against the run that failed none; empty when it held.
std::vector<std::string> Problems(const Case& c, const Played& p, const Played& clean, const Sweep& sweep)
{
    std::vector<std::string> problems;
    const std::string reason = c.fault.number ? std::strerror(c.fault.number) : "";
    const HostRun& run = p.run;
    if (p.failed.size() != c.keys.size()) problems.push_back("the call to fail was not made");
    if (run.status == 124 || run.status == 137) problems.push_back("it hung (killed after the time limit)");
    else if (run.status != 0 && run.status != 1) problems.push_back("status " + std::to_string(run.status));
    if (run.err.find("Sanitizer") != std::string::npos || run.err.find("runtime error:") != std::string::npos) {
        problems.push_back("a sanitizer report");
    }
    if (run.status == 1 && c.fault.retried) problems.push_back("it stopped where the call should have been made again");
    const bool namesWhere = run.err.find(".vds:") != std::string::npos || run.err.find("verdigo-host: ") == 0;
    if (run.status == 1 && (run.err.find(reason) == std::string::npos || !namesWhere)) {
        problems.push_back("its message names no line or not the reason \"" + reason + "\"");
    }
    // The session's folder is read only; the run's root holds it and the output folder, nothing else.
    for (const auto& [name, bytes] : p.root) {
        const std::string top = fs::path(name).begin()->string();
        const auto expected = clean.root.find(name);
        if (top == "in" && (expected == clean.root.end() || expected->second != bytes)) {
            problems.push_back("the session's folder changed: " + name);
        } else if (top != "in" && top != "out") {
            problems.push_back("written outside the output folder: " + name);
        } else if (IsPartial(name)) {
            if (run.err.find(name.substr(name.find('/') + 1)) == std::string::npos) {
                problems.push_back("a partial file stays behind unnamed: " + name);
            }
        } else if (expected == clean.root.end()) {
            problems.push_back("a file the fault-free run did not leave: " + name);
        }
    }
    // Each output is the new one or, after a failure, the older one, whole; the log may lack what failed to reach it.
    // (A call that is made again loses nothing.)
    const bool incompleteLog = !c.fault.retried &&
                               run.out.find("incomplete: writing to it failed: " + reason) != std::string::npos;
    for (const auto& [name, bytes] : clean.root) {
        if (fs::path(name).begin()->string() != "out" || bytes == "/") continue;
        const auto found = p.root.find(name);
        const std::string got = found == p.root.end() ? "(missing)" : found->second;
        const auto older = sweep.Older().find(name);
        const bool isOlder = run.status == 1 && older != sweep.Older().end() && got == older->second;
        const bool isLog = name == kLog;
        if (got == bytes || isOlder) continue;
        if (isLog && (run.status == 1 || incompleteLog || LogLines(got) == LogLines(bytes))) continue;
        problems.push_back(found == p.root.end() ? "missing: " + name : "not whole: " + name);
    }
    // A run that went on says what failed wherever its report differs from the fault-free one's.
    if (run.status == 0) {
        const std::vector<std::string> cleanLines = Lines(clean.run.out);
        const std::set<std::string> cleanSet(cleanLines.begin(), cleanLines.end());
        const std::vector<std::string> lines = Lines(run.out);
        const std::set<std::string> lineSet(lines.begin(), lines.end());
        bool told = false;
        for (const std::string& line : lines) {
            if (cleanSet.count(line)) continue;
            if (reason.empty() || line.find(reason) == std::string::npos) {
                problems.push_back("a line the fault-free run did not print, without the reason: " + line);
            }
            told = true;
        }
        for (const std::string& line : cleanLines) {
            if (!lineSet.count(line) && !told) problems.push_back("a line is missing, and nothing says why: " + line);
        }
    }
    return problems;
}

int EnvNumber(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : otherwise;
}

// The fault-free run's calls, each with the errors of its kind; and the cleanup path: each partial file's first
// write fails and so does its removal.
std::vector<Case> CasesOf(const std::vector<std::string>& calls)
{
    std::vector<Case> cases;
    for (const std::string& call : calls) {
        for (const Fault& fault : FaultsFor(call.substr(0, call.find(' ')))) cases.push_back({{call}, fault});
        const std::string firstWrite = "write 1 ";
        if (call.compare(0, firstWrite.size(), firstWrite) == 0 && IsPartial(call)) {
            cases.push_back({{call, "unlink 1 " + call.substr(firstWrite.size())}, kEIO});
        }
    }
    return cases;
}

class IoSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/verdigo_io_sweep_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work_ = pattern;
    }
    void TearDown() override { fs::remove_all(work_); }

    fs::path work_;
};

TEST_F(IoSweep, EveryFailingCallEndsTheRunCleanlyOrIsMadeAgain)
{
    Sweep sweep(work_, "session", "session.vds");
    const Played first = sweep.Play({}, "first");
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    Tree out;
    for (const auto& [name, bytes] : first.root) {
        if (fs::path(name).begin()->string() == "out") out[fs::path(name).lexically_relative("out").string()] = bytes;
    }
    sweep.SetOlderFiles(out);
    const Played clean = sweep.Play({}, "clean");
    ASSERT_EQ(clean.run.status, 0) << clean.run.err;
    // The count is the same from run to run, so that a call's key names the same call in every run.
    const Played again = sweep.Play({}, "again");
    ASSERT_EQ(std::set<std::string>(again.calls.begin(), again.calls.end()),
              std::set<std::string>(clean.calls.begin(), clean.calls.end()));
    ASSERT_FALSE(clean.calls.empty()) << "the shim counted no call";

    const std::vector<Case> all = CasesOf(clean.calls);
    std::vector<Case> cases;
    const int every = EnvNumber("VERDIGO_IO_SWEEP_EVERY", 1);
    for (size_t index = 0; index < all.size(); index += static_cast<size_t>(every)) cases.push_back(all[index]);
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = EnvNumber("VERDIGO_IO_SWEEP_JOBS", processors);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> problems(cases.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int job = 0; job < jobs; ++job) {
        workers.emplace_back([&] {
            for (size_t index = next++; index < cases.size(); index = next++) {
                const Played played = sweep.Play(cases[index], "case" + std::to_string(index));
                problems[index] = Problems(cases[index], played, clean, sweep);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::map<std::string, int> perFault;
    size_t failing = 0;
    for (size_t index = 0; index < cases.size(); ++index) {
        ++perFault[cases[index].fault.name];
        if (problems[index].empty()) continue;
        ++failing;
        std::string text = cases[index].Name();
        for (const std::string& problem : problems[index]) text += "\n    " + problem;
        ADD_FAILURE() << text;
    }
    std::cout << "io sweep: " << clean.calls.size() << " calls, " << cases.size() << " runs (";
    for (const auto& [name, count] : perFault) {
        std::cout << name << " " << count << (name == perFault.rbegin()->first ? "" : ", ");
    }
    std::cout << ") in " << seconds << " s on " << jobs << " jobs; " << failing << " failed\n";
}

// Where a single failure leaves the host's report, call by call: a failed check or size is told with the system's
// reason, and text the plug-in failed to get into its log is told wherever the log is read. `line` picks the log's
// write that carries that line; otherwise the call is the fault-free run's first of its kind on the path (the
// plug-in's, for the log), or its last (the summary's, the last command) when `last` is set.
TEST_F(IoSweep, ASingleFailureIsToldWhereTheReportReadsWhatFailed)
{
    const std::string log = kLog;
    const std::string listedLog = "  " + log + "  (diagnostic log, ";
    const struct {
        const char* script;
        std::string call;
        const char* line;
        bool last;
        Fault fault;
        bool stops;
        std::string said;
    } rows[] = {
        {"summary.vds", "stat out", nullptr, true, kEIO, false,
         "The plug-in's log (whether it lies in out could not be checked: Input/output error): " + log},
        {"summary.vds", "stat out/drive_c/temp", nullptr, true, kEACCES, false,
         "The plug-in's log (whether it lies in out could not be checked: Permission denied): " + log},
        {"summary.vds", "stat out/a.vsc", nullptr, true, kEIO, false,
         "  out/a.vsc  (scene file, its size could not be read: Input/output error)\n"},
        {"summary.vds", "stat " + log, nullptr, true, kEIO, false,
         listedLog + "its size could not be read: Input/output error)\n"},
        {"summary.vds", "write " + log, "<<< VerdigoToolObject::CTOR done", false, kENOSPC, false,
         " bytes so far; incomplete: writing to it failed: No space left on device)\n"},
        {"summary.vds", "open " + log, nullptr, false, kEACCES, false,
         " bytes so far; incomplete: writing to it failed: Permission denied)\n"},
        {"summary.vds", "ftruncate " + log, nullptr, false, kEIO, false,
         " bytes so far; incomplete: writing to it failed: Input/output error)\n"},
        {"expect_log.vds", "write " + log, "<<< VerdigoToolObject::CTOR done", false, kEIO, true,
         "in/expect_log.vds:3: the log has no line starting with \"<<< VerdigoToolObject::CTOR done\"; the log is "
         "incomplete: writing to it failed: Input/output error\n"},
        {"expect_log.vds", "read " + log, nullptr, true, kEIO, true,
         "in/expect_log.vds:3: the plug-in's log could not be read: " + log + ": Input/output error\n"},
        {"expect_log.vds", "stat " + log, nullptr, true, kEIO, true,
         "in/expect_log.vds:3: the plug-in's log could not be read: " + log + ": Input/output error\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.script) + ": " + row.call + " " + row.fault.name);
        Sweep sweep(work_, "rows", row.script);
        const Played clean = sweep.Play({}, "clean");
        ASSERT_EQ(clean.run.status, 0) << clean.run.err;
        std::string key;
        if (row.line) {
            const std::vector<std::string> lines = Lines(clean.root.at(log));
            const auto at = std::find(lines.begin(), lines.end(), row.line);
            ASSERT_NE(at, lines.end());
            key = row.call.substr(0, row.call.find(' ')) + " " + std::to_string(at - lines.begin() + 1) +
                  row.call.substr(row.call.find(' '));
        } else {
            for (const std::string& call : clean.calls) {
                const size_t kind = call.find(' ');
                const size_t path = call.find(' ', kind + 1);
                if (call.substr(0, kind) + call.substr(path) == row.call && (key.empty() || row.last)) key = call;
            }
        }
        ASSERT_FALSE(key.empty()) << "the fault-free run made no such call";
        const Played played = sweep.Play({{key}, row.fault}, "failing");
        EXPECT_EQ(played.failed, std::vector<std::string>{key});
        EXPECT_EQ(played.run.status, row.stops ? 1 : 0) << played.run.err;
        const std::string& told = row.stops ? played.run.err : played.run.out;
        EXPECT_NE(told.find(row.said), std::string::npos) << key << "\n" << told;
    }
}

} // namespace
