// The files a session writes: each takes its place whole or not at all, and holds what a reader of its kind can
// read (the render report is JSON whatever the names, the particles name their columns).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "commands/output_files.h"
#include "core/narrow_text.h"
#include "script/script_error.h"
#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

namespace fs = std::filesystem;

class OutputFiles : public SessionCommandsTest {
protected:
    OutputFiles() { fs::create_directories(folder.Path("out")); }
};

// The names in the output folder, the plug-in's drive left out.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "drive_c") names.insert(name);
    }
    return names;
}

// A writer that fails has written part of its file first; whatever it throws, the target keeps what it held, no
// partial file stays behind and the summary does not list the target. The summary lists files that were written, so
// the write that works comes last.
TEST_F(OutputFiles, AFileTakesItsPlaceWholeOrNotAtAll)
{
    using Write = std::function<void(std::ostream&)>;
    const auto writeThen = [](const std::function<void()>& fail) -> Write {
        return [fail](std::ostream& out) {
            out << "new";
            fail();
        };
    };
    const struct {
        const char* name;
        Write write;
        const char* error;   // empty when the write succeeds
    } cases[] = {
        {"fails", writeThen([] { throw std::runtime_error("the mesh is not finite"); }),
         "save: the mesh is not finite"},
        {"fails the line itself", writeThen([] { throw script::ScriptError("no room"); }), "no room"},
        {"runs out of memory", writeThen([] { throw std::bad_alloc(); }), "std::bad_alloc"},
        {"succeeds", writeThen([] {}), ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string target = folder.Write("out/scene.vsc", "old");
        const script::Command save{"save", {"scene.vsc"}, {}, "s.vds", 1};
        std::string error;
        try {
            host::WriteOutputFile(session, save, 0, row.write);
        } catch (const std::exception& thrown) {
            error = thrown.what();
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(folder.Read("out/scene.vsc"), error.empty() ? "new" : "old");
        EXPECT_EQ(Listing(folder.Path("out")), std::set<std::string>{"scene.vsc"});
        EXPECT_EQ(session.Summary().Files().count(target), error.empty() ? 1u : 0u);
    }
}

// A folder where the file should go stays as it was, and the partial file goes.
TEST_F(OutputFiles, AFolderAtTheTargetFailsTheWrite)
{
    folder.Write("out/taken/inside.txt", "kept");
    const script::RunResult result = Run("add-box B\nsave taken\n");
    EXPECT_EQ(result.error, "s.vds:2: save: cannot write " + folder.Path("out/taken") + ": Is a directory");
    EXPECT_EQ(folder.Read("out/taken/inside.txt"), "kept");
    EXPECT_EQ(Listing(folder.Path("out")), std::set<std::string>{"taken"});
}

// A name that is no file of the command's kind fails the line before anything is written: the output folder itself,
// and a snapshot whose name does not end in .png (in either case) as the picture is.
TEST_F(OutputFiles, ANameMustSayWhatIsWritten)
{
    const std::string nul(1, '\0');
    const struct {
        std::string line;
        const char* written;   // empty when the line fails with `error`
        const char* error;
    } cases[] = {
        {"save .", "", "s.vds:1: save: . names the output folder itself; name a file inside it"},
        // The system would take the name only up to its NUL, and write or read another file than the one named.
        {"save \"a" + nul + "b\"", "", "s.vds:1: save: a file name cannot hold a NUL byte"},
        {"snapshot V \"x" + nul + ".png\"", "", "s.vds:1: snapshot: a file name cannot hold a NUL byte"},
        {"load \"/a" + nul + "b\"", "", "s.vds:1: load: a file name cannot hold a NUL byte"},
        {"save sub/", "", "s.vds:1: save: sub/ names a folder; name a file inside it"},
        {"snapshot V x.jpg", "", "s.vds:1: snapshot: x.jpg does not end in .png; the picture is a PNG"},
        {"snapshot V x.png.jpg", "", "s.vds:1: snapshot: x.png.jpg does not end in .png; the picture is a PNG"},
        {"snapshot V x.pn", "", "s.vds:1: snapshot: x.pn does not end in .png; the picture is a PNG"},
        {"snapshot V png", "", "s.vds:1: snapshot: png does not end in .png; the picture is a PNG"},
        {"snapshot V .png", ".png", ""},
        {"snapshot V x.PNG", "x.PNG", ""},
        {"snapshot V x.pnG", "x.pnG", ""},
    };
    ASSERT_TRUE(Run("viewport V width=8 height=8\n").ok);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        const script::RunResult result = Run(row.line + "\n");
        EXPECT_EQ(result.error, row.error);
        const std::set<std::string> written =
            *row.written ? std::set<std::string>{row.written} : std::set<std::string>{};
        EXPECT_EQ(Listing(folder.Path("out")), written);
        if (*row.written) fs::remove(folder.Path("out/" + std::string(row.written)));
    }
}

// A folder inside the output folder that is a link may lead anywhere, even when it leads back inside: a name through
// it fails the line, for reading as for writing, and nothing lands where it leads.
TEST_F(OutputFiles, ANameThroughALinkedFolderFailsTheLine)
{
    fs::create_directories(folder.Path("elsewhere"));
    fs::create_directories(folder.Path("out/real"));
    fs::create_directory_symlink(folder.Path("elsewhere"), folder.Path("out/linked"));
    fs::create_directory_symlink(folder.Path("elsewhere"), folder.Path("out/real/linked"));
    fs::create_directory_symlink(folder.Path("out/real"), folder.Path("out/alias"));
    const std::string through = ", which may lead out of the output folder; name a file in a folder inside it";
    const struct {
        std::string line;
        std::string error;   // empty when the line succeeds
    } cases[] = {
        {"save linked/x.vsc", "s.vds:1: save: linked/x.vsc leads through the link " + folder.Path("out/linked") + through},
        {"save real/linked/x.vsc",
         "s.vds:1: save: real/linked/x.vsc leads through the link " + folder.Path("out/real/linked") + through},
        {"save alias/x.vsc", "s.vds:1: save: alias/x.vsc leads through the link " + folder.Path("out/alias") + through},
        {"load linked/x.vsc", "s.vds:1: load: linked/x.vsc leads through the link " + folder.Path("out/linked") + through},
        {"save real/x.vsc", ""},
    };
    ASSERT_TRUE(Run("add-box B\n").ok);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Run(row.line + "\n").error, row.error);
    }
    EXPECT_TRUE(fs::is_empty(folder.Path("elsewhere")));
    EXPECT_TRUE(fs::exists(folder.Path("out/real/x.vsc")));
}

// Material names come from scripts as bytes; whatever they hold, the report is JSON, with U+FFFD for each byte or
// cut-short sequence that is not UTF-8. So is the report of frames without instances.
TEST_F(OutputFiles, TheRenderReportIsJsonWhateverTheNames)
{
    ASSERT_TRUE(Run("render frames=2\nwrite-render-report empty.json\n").ok);
    const nlohmann::json empty = nlohmann::json::parse(folder.Read("out/empty.json"));
    ASSERT_EQ(empty["frames"].size(), 2u);
    EXPECT_EQ(empty["frames"][1]["time"], 160);
    EXPECT_EQ(empty["frames"][1]["instances"], nlohmann::json::array());

    ASSERT_TRUE(Run("create-object S\nadd-box B\nadd-source S B\nadd-instance S 0 0,0,0\n").ok);
    const struct {
        const char* material;
        const char* read;
    } cases[] = {
        {"Stone", "Stone"},
        {"M\xff", "M\xef\xbf\xbd"},
        {"a\xe2\x82z", "a\xef\xbf\xbdz"},              // a three-byte sequence cut short after two
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},     // UTF-8 as it is
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},   // a surrogate is no character
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.material);
        const std::string script = std::string("set-material B \"") + row.material +
                                   "\"\nrender\nwrite-render-report r.json\n";
        const script::RunResult result = Run(script);
        ASSERT_TRUE(result.ok) << result.error;
        const nlohmann::json report = nlohmann::json::parse(folder.Read("out/r.json"));
        EXPECT_EQ(report["frames"][0]["instances"][0]["material"], row.read);
        EXPECT_EQ(report["frames"][0]["instances"][0]["source"], "B");
    }
}

// A source's name is one field whatever it holds; a loaded scene may give it any character, line breaks too.
TEST_F(OutputFiles, TheParticlesNameTheirSourceColumn)
{
    const struct {
        const char* source;
        const char* field;
    } cases[] = {
        {"Rock", "Rock"},
        {"Rock,big", R"("Rock,big")"},
        {R"(Rock "big")", R"("Rock ""big""")"},
        {"Rock\nbig", "\"Rock\nbig\""},
        {"Rock\rbig", "\"Rock\rbig\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.source)));
        ASSERT_TRUE(Run("reset-scene\ncreate-object S\nadd-box B\nadd-source S B\nadd-instance S 0 1,2,3\n").ok);
        session.Core().FindNode(L"B")->SetName(host::Wide(row.source));
        const script::RunResult result = Run("dump-particles S p.csv\n");
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(folder.Read("out/p.csv"), "index,source,px,py,pz,ox,oy,oz,scale,sx,sy,sz\n0," +
                                                          std::string(row.field) + ",1,2,3,0,0,0,1,1,1,1\n");
    }
}

} // namespace
} // namespace verdigo::test
