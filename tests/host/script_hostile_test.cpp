// Hostile scripts and files played by the real verdigo-host, each in its own process under a time limit: every one
// must end with a clear reason (or, for what the host must cope with, succeed), never with a crash, a hang, a
// sanitizer report or a file written outside the output folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "io/scene_file.h"
#include "scene/obj_import.h"
#include "script/script_runner.h"
#include "crafted_scene.h"
#include "host_process.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

const uint32_t kLargeScene = 200000;

void ExpectNoSanitizerReport(const HostRun& run)
{
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

// One polygon of `corners` corners on the unit circle.
std::string PolygonObj(int corners)
{
    std::string text;
    for (int k = 0; k < corners; ++k) text += "v " + std::to_string(k % 7) + " " + std::to_string(k % 5) + " 0\n";
    text += "f";
    for (int k = 1; k <= corners; ++k) text += " " + std::to_string(k);
    return text + "\n";
}

class HostileScripts : public ::testing::Test {
protected:
    HostileScripts()
    {
        folder.Write("folder/inside.vds", "echo inside\n");
        folder.Write("huge-face.obj", PolygonObj(200000));
        WriteSceneOfNodes(folder.Path("deep.vsc"), kLargeScene, Tree::Chain);
        WriteSceneOfNodes(folder.Path("wide.vsc"), kLargeScene, Tree::Flat);
        WriteSceneOfNodes(folder.Path("last-handle.vsc"), 1, Tree::Flat, kLastNodeHandle);
        WriteSceneOfNodes(folder.Path("next-to-last-handle.vsc"), 1, Tree::Flat, kLastNodeHandle - 1);
        fs::resize_file(folder.Write("oversized.vsc", ""), verdigo::host::kMaxSceneFileBytes + 1);
        fs::resize_file(folder.Write("oversized.vds", ""), verdigo::script::ScriptRunner::kMaxScriptBytes + 1);
        fs::resize_file(folder.Write("oversized.obj", ""), verdigo::host::kMaxObjFileBytes + 1);
        // Files of exactly a limit are read whole, and fail for what they hold. Sparse: nothing is written.
        fs::resize_file(folder.Write("limit.vds", "add-terrain T segments=0\n#"),
                        verdigo::script::ScriptRunner::kMaxScriptBytes);
        fs::resize_file(folder.Write("limit.vsc", ""), verdigo::host::kMaxSceneFileBytes);
        fs::resize_file(folder.Write("limit.obj", ""), verdigo::host::kMaxObjFileBytes);
        folder.Write("linus.txt", "Linus\n");
        // Coordinates and indices the OBJ reader would take as inf or wrap; lines end in CR LF, CR and LF.
        const std::string triangle = "v 0 0 0\r\nv 1 0 0\rv 0 1 0\n";
        folder.Write("far-vertex.obj", "# far\nv 0 0 0\r\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n");
        folder.Write("past-float.obj", triangle + "v 0 0 -3.41e38\nf 1 2 4\n");
        folder.Write("long-digits.obj", triangle + "v 1" + std::string(2000000, '0') + " 0 0\nf 1 2 4\n");
        for (const char* index : {"99999999999999999999", "2147483648", "-2147483649", "2147483647", "-2147483648"}) {
            folder.Write("index" + std::string(index) + ".obj", triangle + "f 1/1 2 " + index + "\n");
        }
        folder.Write("out/left-by-an-earlier-run.png", "old");
        mkfifo(folder.Path("pipe").c_str(), 0600);   // no writer ever: opening it to read must not wait for one
        // Seven files, each including the next ten times: a million include lines, refused before any runs.
        for (int level = 1; level < 7; ++level) {
            std::string includes;
            for (int i = 0; i < 10; ++i) includes += "include level" + std::to_string(level + 1) + ".vds\n";
            folder.Write("level" + std::to_string(level) + ".vds", includes);
        }
        folder.Write("level7.vds", "echo leaf\n");
        // A 16 MiB file included as often as a run allows: its lines are checked once, not ten thousand times over.
        std::string fanOut;
        for (int i = 1; i < verdigo::script::ScriptRunner::kMaxIncludesPerRun; ++i) fanOut += "include large.vds\n";
        folder.Write("fan-out.vds", fanOut);
        std::string large = "delete-node Nothing\n";
        large.resize(verdigo::script::ScriptRunner::kMaxScriptBytes, '\n');
        folder.Write("large.vds", large);
    }

    // Writes the script (each @ standing for the test folder) and runs it with --out OUT.
    HostRun RunScript(std::string script, const std::string& prefix = "", const std::string& binDir = VERDIGO_BIN_DIR)
    {
        for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at + 1)) {
            script.replace(at, 1, folder.Path(""));
        }
        const std::string path = folder.Write("script.vds", script);
        return RunHostArgs({"run", path, "--out", folder.Path("out")}, folder.Path(""), Words(prefix), binDir);
    }

    ScriptTestFolder folder;
};

TEST_F(HostileScripts, EachFailsWithItsReasonAndNothingElse)
{
    const struct {
        std::string script;
        const char* reason;   // the stderr line's reason after "script.vds:LINE: "
    } cases[] = {
        // Counts that size work or memory.
        {"add-box B\nrender threads=100000",
         "render: argument threads=: expected an integer from 1 to 256, got 100000"},
        {"render frames=2000000000", "render: argument frames=: expected an integer from 1 to 1000, got 2000000000"},
        {"add-plane P segments=1000000",
         "add-plane: argument segments=: expected an integer from 1 to 1024, got 1000000"},
        {"add-sphere S segments=100000",
         "add-sphere: argument segments=: expected an integer from 4 to 1024, got 100000"},
        {"add-cylinder C sides=100000",
         "add-cylinder: argument sides=: expected an integer from 3 to 1024, got 100000"},
        {"viewport V width=100000 height=100000",
         "viewport: argument width=: expected an integer from 1 to 4096, got 100000"},
        // Range errors name the argument as written.
        {"add-terrain T segments=100000", "add-terrain: segments must lie in [1, 4096], got 100000"},
        {"add-terrain T segments=0", "add-terrain: segments must lie in [1, 4096], got 0"},
        {"add-terrain T width-segments=4097", "add-terrain: width-segments must lie in [1, 4096], got 4097"},
        {"add-terrain T segments=2 length-segments=0", "add-terrain: length-segments must lie in [1, 4096], got 0"},
        {"add-terrain T width=0", "add-terrain: width must be above 0, got 0"},
        {"add-terrain T length=-1", "add-terrain: length must be above 0, got -1"},
        {"add-terrain T noise-size=1e-46", "add-terrain: noise-size must be above 0, got 1e-46"},
        {"add-sphere S radius=0", "add-sphere: radius must be above 0, got 0"},
        {"add-cylinder C height=-1", "add-cylinder: height must be above 0, got -1"},
        {"add-plane P length=1e-46", "add-plane: length must be above 0, got 1e-46"},
        {"add-box B size=-5,10,10", "add-box: size must be above 0, got -5,10,10"},
        {"add-box B size=0,0,0", "add-box: size must be above 0, got 0,0,0"},
        {"add-box B size=10,1e-46,10", "add-box: size must be above 0, got 10,1e-46,10"},
        {"add-box B size=10,10,-0", "add-box: size must be above 0, got 10,10,-0"},
        {"create-object S\nselect S\nrollup-spin 1020 up drag=2000000000",
         "rollup-spin: argument drag=: expected an integer from -4096 to 4096, got 2000000000"},
        {"create-object S\nselect S\nrollup-select sources 99999999999",
         "rows are numbers separated by commas, not 99999999999"},
        // A render whose report would outgrow its memory bound fails after its first frame: one instance whose
        // material's name takes a megabyte, over 1000 frames.
        {"create-object S\nadd-box B\nadd-source S B\nadd-instance S 0 0,0,0\nset-material B " +
             std::string(1100000, 'm') + "\nrender frames=1000",
         "render: the report of 1000 frames would take more than 1024 MiB (every rendered instance of every frame, "
         "with its names); render fewer frames or fewer instances"},
        // Frame times beyond the host's time range.
        {"time 2147483647\nrender frames=2",
         "render: frame 1 would lie at tick 2147483807, beyond the host's time range"},
        {"render start=-2147483000 step=-1000 frames=3",
         "render: frame 1 would lie at tick -2147484000, beyond the host's time range"},
        {"time 2147483648", "time: argument 1 (ticks): expected an integer from -2147483648 to 2147483647, got 2147483648"},
        {"render start=-2147483649",
         "render: argument start=: expected an integer from -2147483648 to 2147483647, got -2147483649"},
        // Numbers beyond the float range.
        {"create-object S\nset S brushRadius 1e300",
         "set: argument 3 (value): expected a number from -3.4028234663852886e38 to 3.4028234663852886e38, got "
         "\"1e300\""},
        {"add-box B size=1e39,1,1", "add-box: argument size=: expected a point x,y,z, got \"1e39,1,1\""},
        // Node handles run out rather than wrap onto live nodes.
        {"load @last-handle.vsc\nadd-box B",
         "add-box: the scene has no free node handle: the last, 4294967295, is taken and handles are never reused"},
        {"load @next-to-last-handle.vsc\nadd-point P\ncreate-object S",
         "the scene has no free node handle: the last, 4294967295, is taken and handles are never reused"},
        // A node's handle is checked over the whole range handles take, and only there.
        {"load @last-handle.vsc\nexpect-node N4294967295 handle=4294967295\nexpect-node N4294967295 handle=4294967294",
         "expected N4294967295 handle = 4294967294, got 4294967295"},
        {"add-box B\nexpect-node B handle=4294967296",
         "expect-node: argument handle=: expected an integer from 1 to 4294967295, got 4294967296"},
        {"add-box B\nexpect-node B handle=1\nexpect-node B handle=0",
         "expect-node: argument handle=: expected an integer from 1 to 4294967295, got 0"},
        // A check with nothing to check.
        {"create-object S\nexpect-rendered-transforms S", "expect-rendered-transforms: there is no render to check"},
        // Files that are no scripts, scenes or meshes.
        {"include \"@folder\"", "cannot read script @folder: it is a folder"},
        {"include \"/dev/zero\"", "cannot read script /dev/zero: it is not a regular file"},
        {"include \"@pipe\"", "cannot read script @pipe: it is not a regular file"},
        {"include \"@oversized.vds\"", "cannot read script @oversized.vds: it holds more than 16 MiB"},
        // Include trees that would cost a great deal of work.
        {"include @level1.vds",
         "the run would carry out more than 10000 include lines (counting each time a file is included)"},
        {"include @fan-out.vds", "delete-node: no node named Nothing"},
        {"load @folder", "load: cannot read scene file @folder: it is a folder"},
        {"load /dev/zero", "load: cannot read scene file /dev/zero: it is not a regular file"},
        {"load @oversized.vsc", "load: cannot read scene file @oversized.vsc: it holds more than 1 GiB"},
        {"add-obj O @huge-face.obj",
         "add-obj: OBJ file @huge-face.obj: shape \"\" has a face of more than 255 corners"},
        {"add-obj O @far-vertex.obj",
         "add-obj: OBJ file @far-vertex.obj: line 3: vertex 2 has a coordinate beyond the float range"},
        {"add-obj O @past-float.obj",
         "add-obj: OBJ file @past-float.obj: line 4: vertex 4 has a coordinate beyond the float range"},
        {"add-obj O @long-digits.obj",
         "add-obj: OBJ file @long-digits.obj: line 4: vertex 4 has a coordinate beyond the float range"},
        {"add-obj O @index99999999999999999999.obj",
         "add-obj: OBJ file @index99999999999999999999.obj: line 4: face index 99999999999999999999 lies beyond the "
         "int range"},
        {"add-obj O @index2147483648.obj",
         "add-obj: OBJ file @index2147483648.obj: line 4: face index 2147483648 lies beyond the int range"},
        {"add-obj O @index-2147483649.obj",
         "add-obj: OBJ file @index-2147483649.obj: line 4: face index -2147483649 lies beyond the int range"},
        // The int range's ends pass the scan, and fail as indices of no vertex.
        {"add-obj O @index2147483647.obj",
         "add-obj: OBJ file @index2147483647.obj: shape \"\" names vertex 2147483647 of 3"},
        {"add-obj O @index-2147483648.obj",
         "add-obj: OBJ file @index-2147483648.obj: shape \"\" names vertex -2147483644 of 3"},
        {"add-obj O @folder", "add-obj: cannot read OBJ file @folder: it is a folder"},
        {"add-obj O /dev/zero", "add-obj: cannot read OBJ file /dev/zero: it is not a regular file"},
        {"add-obj O @missing.obj", "add-obj: cannot read OBJ file @missing.obj: No such file or directory"},
        {"expect-same-file /dev/zero /dev/zero",
         "expect-same-file: cannot read file /dev/zero: it is not a regular file"},
        // Files whose size the system names as 0 are read to their end.
        {"expect-same-file /proc/sys/kernel/ostype @linus.txt",
         "/proc/sys/kernel/ostype (6 bytes) and @linus.txt (6 bytes) differ from byte 4"},
        {"include \"/proc/sys/kernel/ostype\"", "unknown command Linux (nearest known: focus)"},
        // Each size limit: a file of exactly the limit is read, one byte more is refused unread.
        {"include \"@limit.vds\"", "add-terrain: segments must lie in [1, 4096], got 0"},
        {"load @limit.vsc", "load: not a scene file: @limit.vsc"},
        {"add-obj O @limit.obj", "add-obj: OBJ file @limit.obj: no faces"},
        {"add-obj O @oversized.obj", "add-obj: cannot read OBJ file @oversized.obj: it holds more than 256 MiB"},
        {"expect-same-file @limit.vsc @linus.txt",
         "@limit.vsc (1073741824 bytes) and @linus.txt (6 bytes) differ from byte 0"},
        {"expect-same-file @oversized.vsc @linus.txt",
         "expect-same-file: cannot read file @oversized.vsc: it holds more than 1 GiB"},
        // Files outside the output folder, for every command that writes.
        {"add-box B\nsave ../escaped.vsc",
         "save: ../escaped.vsc leads out of the output folder; name a file inside it"},
        {"add-box B\nsave sub/../../escaped.vsc",
         "save: sub/../../escaped.vsc leads out of the output folder; name a file inside it"},
        {"add-box B\nsave @escaped.vsc",
         "save: @escaped.vsc is an absolute path; files are written inside the output folder (choose it with --out)"},
        {"add-box B\nexport-mesh B ../escaped.obj",
         "export-mesh: ../escaped.obj leads out of the output folder; name a file inside it"},
        {"create-object S\ndump-particles S ../escaped.csv",
         "dump-particles: ../escaped.csv leads out of the output folder; name a file inside it"},
        {"viewport V\nsnapshot V ../escaped.png",
         "snapshot: ../escaped.png leads out of the output folder; name a file inside it"},
        {"render\nwrite-render-report @escaped.json",
         "write-render-report: @escaped.json is an absolute path; files are written inside the output folder (choose "
         "it with --out)"},
        {"add-box B\nsave \"\"", "save: the file name is empty"},
        {"add-box B\nsave sub/..", "save: sub/.. names the output folder itself; name a file inside it"},
        // Rollup commands on a kind of control they do not work: each would do nothing. The failure names the kind
        // and, where the field has one, the control meant (a label, its edit box and its spinner go together).
        {"create-object S\nselect S\nrollup-type \"Radius:\" \"30\"",
         "rollup-type: control \"Radius:\" is a label; its edit box is 1020"},
        {"create-object S\nselect S\nrollup-type 1063 \"30\"", "rollup-type: control 1063 is a label, not an edit box"},
        {"create-object S\nselect S\nrollup-type 1021 \"30\"", "rollup-type: control 1021 is a spinner; its edit box is 1020"},
        {"create-object S\nselect S\nrollup-spin 1020 up", "rollup-spin: control 1020 is an edit box; its spinner is 1021"},
        {"create-object S\nselect S\nrollup-spin \"Radius:\" up",
         "rollup-spin: control \"Radius:\" is a label; its spinner is 1021"},
        {"create-object S\nselect S\nrollup-click Brush", "rollup-click: control \"Brush\" is a group box, not a button"},
        {"create-object S\nselect S\nrollup-click 1001", "rollup-click: control 1001 is a list, not a button"},
        {"create-object S\nselect S\nrollup-select 1020 0", "rollup-select: control 1020 is an edit box, not a list"},
        {"create-object S\nselect S\nexpect-rollup-list 1020", "expect-rollup-list: control 1020 is an edit box, not a list"},
        {"create-object S\nselect S\nrollup-scroll 1063 0", "rollup-scroll: control 1063 is a label, not a list"},
        {"create-object S\nselect S\nexpect-rollup-text 1021 \"\"",
         "expect-rollup-text: control 1021 is a spinner; its edit box is 1020"},
        {"create-object S\nselect S\nexpect-rollup-text sources \"\"",
         "the rollup has no control labelled sources (nearest known: \"Surfaces\")"},
        {"create-object S\nselect S\nrollup-click \"Brush paint\"",
         "the rollup has no control labelled Brush paint (nearest known: \"Brush Paint\")"},
        {"create-object S\nselect S\nrollup-click Pick", "the label Pick names several controls (1011, 1002): give the id"},
        {"create-object S\nselect S\nexpect-rollup-check \"Clear All\" off",
         "expect-rollup-check: control \"Clear All\" is a push button, not a check box or radio button"},
        {"create-object S\nselect S\nexpect-rollup-check 1001 off",
         "expect-rollup-check: control 1001 is a list, not a check box or radio button"},
        // A pick outside the viewport's window: it finds nothing, whatever the scene holds.
        {"viewport V width=320 height=240\nhit-test V 320,0 expect=none",
         "hit-test: the window point 320,0 lies outside viewport V (320x240)"},
        {"viewport V width=320 height=240\nhit-test V 0,240", "hit-test: the window point 0,240 lies outside viewport V (320x240)"},
        {"viewport V width=320 height=240\nhit-test V -1,0", "hit-test: the window point -1,0 lies outside viewport V (320x240)"},
        // A world point the viewport does not show: input there would reach no viewport (1 unit is 1 pixel here).
        {"viewport T eye=0,0,800 up=0,1,0 ortho=640\nmouse-click T at=320,0,0",
         "mouse-click: the world point 320,0,0 shows at window point 640,240, outside the viewport (640x480)"},
        {"viewport T eye=0,0,800 up=0,1,0 ortho=640\nmouse-move T at=-321,0,0",
         "mouse-move: the world point -321,0,0 shows at window point -1,240, outside the viewport (640x480)"},
        {"viewport T eye=0,0,800 up=0,1,0 ortho=640\nmouse-drag T from=0,0,0 to=0,-240,0",
         "mouse-drag: the world point 0,-240,0 shows at window point 320,480, outside the viewport (640x480)"},
        {"viewport T eye=0,0,800 up=0,1,0 ortho=640\nwheel T at=0,241,0",
         "wheel: the world point 0,241,0 shows at window point 320,-1, outside the viewport (640x480)"},
        {"viewport V width=320 height=240\nhit-test V 0,-1", "hit-test: the window point 0,-1 lies outside viewport V (320x240)"},
        // Rows that are not there, and checks with an argument they do not take.
        {"create-object S\nselect S\nrollup-scroll sources 0", "rollup-scroll: the list has no row 0"},
        {"add-box B\ncreate-object S\nadd-source S B\nselect S\nrollup-scroll sources 1",
         "rollup-scroll: the list has no row 1"},
        {"add-box B\ncreate-object S\nadd-source S B\nselect S\nrollup-scroll sources -1",
         "rollup-scroll: the list has no row -1"},
        {"viewport V\nrender\nexpect-rendered 1 0", "the last render has no frame 1"},
        {"add-box B\ncreate-object S\nadd-source S B\nadd-instance S 0 0,0,0\nexpect-instance S 1",
         "expect-instance: there is no instance 1 of 1"},
        {"viewport V\nadd-box B\ncreate-object S\nadd-source S B\nadd-instance S 0 0,0,0\nadd-instance S 0 50,0,0\n"
         "render\nerase-instances S 50,0,0 1\nexpect-rendered-transforms S",
         "expect-rendered-transforms: frame 0, instance 1: no such record (1 instances wrong)"},
        {"create-object S\nselect S\nrollup-select sources \"\"", "rows are numbers separated by commas, not "},
        {"create-object S\nselect S\nrollup-select sources none", "rows are numbers separated by commas, not none"},
        {"create-object S\nselect S\nexpect-rollup-check 1002 off state=on",
         "expect-rollup-check: unknown argument state= (takes no named arguments)"},
        {"create-object S\nselect S\nexpect-rollup-text 1063 \"Instances: 0\" exact=no",
         "expect-rollup-text: unknown argument exact= (takes no named arguments)"},
        {"create-object S\nselect S\nrollup-scroll sources 0 add=yes",
         "rollup-scroll: unknown argument add= (takes no named arguments)"},
        {"expect-rollup closed after=1", "expect-rollup: unknown argument after= (takes no named arguments)"},
        {"expect-message-boxes 0 max=1", "expect-message-boxes: unknown argument max= (takes no named arguments)"},
        {"answer-message yes times=2", "answer-message: unknown argument times= (takes no named arguments)"},
        // Names are well-formed UTF-8 wherever they name a node: made, looked up or compared.
        {"add-box \xC0\x80", R"(add-box: argument 1 (name): expected a name in UTF-8, got "\xC0\x80")"},
        {"add-box \"A" + std::string(1, '\0') + "B\"",
         R"(add-box: argument 1 (name): expected a name without a NUL byte, got "A\x00B")"},
        {"include \"a" + std::string(1, '\0') + "b\"", "include: a file name cannot hold a NUL byte"},
        {"add-obj O \"a" + std::string(1, '\0') + "b\"", "add-obj: a file name cannot hold a NUL byte"},
        {"create-object Rock\xE2\x82",
         R"(create-object: argument 1 (name): expected a name in UTF-8, got "Rock\xE2\x82")"},
        {"expect-node \xFF\xFE", R"(expect-node: argument 1 (node): expected a name in UTF-8, got "\xFF\xFE")"},
        {"add-box B\nexpect-node B parent=\xC0\x80",
         R"(expect-node: argument parent=: expected a name in UTF-8, got "\xC0\x80")"},
        {"add-box B\ncreate-object S\nadd-source S B\nexpect-sources S \xED\xA0\x80",
         R"(expect-sources: argument 2 (node): expected a name in UTF-8, got "\xED\xA0\x80")"},
        {"add-box B\ncreate-object S\nadd-source S B\nselect S\nexpect-rollup-list sources \xC0\x80",
         R"(expect-rollup-list: argument 2 (row): expected a name in UTF-8, got "\xC0\x80")"},
        // An instance of a slot the object does not have, down to the slot equal to the source count.
        {"create-object S\nadd-instance S 0 0,0,0",
         "add-instance: argument 2 (source slot): the object has no source, got 0"},
        {"add-box B\ncreate-object S\nadd-source S B\nadd-instance S 1 0,0,0",
         "add-instance: argument 2 (source slot): the object has 1 source (slot 0), got 1"},
        {"add-box B\ncreate-object S\nadd-source S B\nadd-instance S -1 0,0,0",
         "add-instance: argument 2 (source slot): the object has 1 source (slot 0), got -1"},
        {"add-box A\nadd-box B\nadd-box C\ncreate-object S\nadd-source S A\nadd-source S B\nadd-source S C\n"
         "add-instance S 2 0,0,0\nadd-instance S 3 0,0,0",
         "add-instance: argument 2 (source slot): the object has 3 sources (slots 0 to 2), got 3"},
        // An export whose values no float holds fails naming the instance, and writes nothing.
        {"add-sphere P radius=10\ncreate-object S\nadd-source S P\nadd-instance S 0 0,0,0\n"
         "add-instance S 0 0,0,0 scale=3.4e38\nexport-mesh S escaped.obj",
         "export-mesh: instance 1 of S has a vertex beyond the float range"},
        {"add-sphere P radius=10\ncreate-object S\nadd-source S P\nadd-instance S 0 0,0,0 scale=3.4e38\n"
         "export-mesh S escaped.obj render=on",
         "export-mesh: instance 0 of S has a vertex beyond the float range"},
        // The mesh is in the object's space: an instance that fits in the world passes the range once the node moves.
        {"add-box B\ncreate-object S\nadd-source S B\nadd-instance S 0 0,0,0\nadd-instance S 0 3e38,0,0\n"
         "node-transform S position=-3e38,0,0\nexport-mesh S escaped.obj",
         "export-mesh: instance 1 of S has a vertex beyond the float range"},
        {"add-sphere P radius=10\nnode-transform P scale=1e20,1e20,1e20\ncreate-object S\nadd-source S P\n"
         "add-instance S 0 0,0,0\nadd-instance S 0 0,0,0 scale=1e20\nrender frames=2",
         "render: frame 0: instance 1 of S has a transform beyond the float range"},
        // A write that fails reports the failure only (and frees the converted mesh: LeakSanitizer watches).
        {"add-box B\nexport-mesh B no-such-folder/box.obj",
         "export-mesh: cannot write @out/no-such-folder/box.obj: No such file or directory"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script.substr(0, 200));
        std::string reason = row.reason;
        for (size_t at = reason.find('@'); at != std::string::npos; at = reason.find('@', at + 1)) {
            reason.replace(at, 1, folder.Path(""));
        }
        const HostRun run = RunScript(row.script);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(".vds:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(": " + reason + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("mesh "), std::string::npos) << run.out;
        ExpectNoSanitizerReport(run);
        EXPECT_FALSE(fs::exists(folder.Path("escaped.vsc")));
    }
    for (const char* escaped : {"escaped.vsc", "escaped.obj", "escaped.csv", "escaped.png", "escaped.json"}) {
        EXPECT_FALSE(fs::exists(folder.Path(escaped))) << escaped;
    }
    EXPECT_FALSE(fs::exists(folder.Path("out/escaped.obj")));
}

// A script that renders one instance with 64 shading threads; the render is its last line.
const char* const kRenderWith64Threads =
    "add-box B\ncreate-object S\nadd-source S B\nadd-instance S 0 0,0,0\nrender threads=64\n";

// The renderer refuses the shading thread that VERDIGO_REFUSE_SHADING_THREAD numbers, as the system refuses one it
// cannot give: the render fails with the reason once the threads started before it have run, and still ends
// (nothing leaks); past the frame's last thread nothing is refused.
TEST_F(HostileScripts, ShadingThreadsTheSystemRefusesFailTheRender)
{
    const struct {
        const char* refused;
        const char* reason;   // after "render: "; none: the render succeeds
    } cases[] = {
        {"1", "the system refused shading thread 1 of 64: Resource temporarily unavailable"},
        {"2", "the system refused shading thread 2 of 64: Resource temporarily unavailable"},
        {"64", "the system refused shading thread 64 of 64: Resource temporarily unavailable"},
        {"65", nullptr},
        {"0", "VERDIGO_REFUSE_SHADING_THREAD is \"0\": expected a whole number from 1"},
        {"2x", "VERDIGO_REFUSE_SHADING_THREAD is \"2x\": expected a whole number from 1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.refused);
        const HostRun run =
            RunScript(kRenderWith64Threads, "env VERDIGO_REFUSE_SHADING_THREAD=" + std::string(row.refused));
        if (row.reason) {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find("script.vds:5: render: " + std::string(row.reason) + "\n"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("rendered 1 frame: 1 instances\n"), std::string::npos) << run.out;
        }
        ExpectNoSanitizerReport(run);
    }
}

// Whether any process runs with `uid` as its real user, which a process limit counts.
bool UserRunsProcesses(uid_t uid)
{
    const std::string uidLine = "Uid:\t" + std::to_string(uid) + "\t";
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(uidLine, 0) == 0) return true;
        }
    }
    return false;
}

// The system's own refusal: the host runs as a user of its own (no account has it; its number holds this test's
// process id, so suites side by side never share it), allowed three processes: timeout, the host and one thread.
// The threads wait at the render's gate, so the second is refused while the first has not yet begun.
TEST_F(HostileScripts, ShadingThreadsRefusedByAProcessLimitFailTheRender)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the host as another user with a process limit";
    const uid_t ownUser = 0x40000000u + static_cast<uid_t>(getpid());
    if (UserRunsProcesses(ownUser)) {
        GTEST_SKIP() << "user " << ownUser << " already runs processes, which its process limit would count";
    }
    // The other user may not reach this build's folder: the host and its libraries run from a copy in the test's.
    const std::string bin = folder.Path("bin");
    CopyHostBinaries(bin);
    for (const char* path : {"", "out", "bin"}) fs::permissions(folder.Path(path), fs::perms::all);
    const std::string user = std::to_string(ownUser);
    const HostRun run = RunScript(kRenderWith64Threads,
                                  "prlimit --nproc=3 setpriv --reuid=" + user + " --regid=" + user + " --clear-groups",
                                  bin);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string refusal =
        "script.vds:5: render: the system refused shading thread 2 of 64: Resource temporarily unavailable\n";
    EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    ExpectNoSanitizerReport(run);
}

// A line that asks for more memory than the process may have fails with its place and the reason, as any other, and
// a file it was writing keeps its older bytes.
TEST_F(HostileScripts, RunningOutOfMemoryEndsTheLine)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#endif
    const std::string largest = "viewport V width=4096 height=4096\n";   // 64 MiB of pixels each
    // Twenty copies of a terrain of 90601 vertices and 180000 faces: a combined mesh of some 100 MB.
    std::string copies = "add-terrain G segments=300\ncreate-object S\nadd-source S G\n";
    for (int k = 0; k < 20; ++k) copies += "add-instance S 0 0,0,0\n";
    // A script of nearly 16 MiB, which a process of 16 MiB cannot read besides itself.
    const std::string comment = "# " + std::string(1000, 'x') + "\n";
    std::string largeScript = "echo start\n";
    while (largeScript.size() + comment.size() <= verdigo::script::ScriptRunner::kMaxScriptBytes) {
        largeScript += comment;
    }
    const struct {
        std::string script;
        int capMiB;
        const char* out;
        const char* failure;   // a pattern of the line that fails
    } cases[] = {
        {"echo start\n" + largest + largest + largest, 100, "start\n",
         ".*script\\.vds:[234]: viewport: out of memory\n"},
        // 16 million vertices: the mesh cannot make room for them, and nothing is written through arrays never made.
        {"echo start\nadd-terrain G segments=4096\n", 100, "start\n", ".*script\\.vds:2: add-terrain: out of memory\n"},
        // The scatter object's mesh cannot be made: no empty mesh takes the older file's place.
        {"echo start\n" + copies + "export-mesh S f.obj\n", 100, "start\n",
         ".*script\\.vds:25: export-mesh: out of memory\n"},
        {"echo start\n" + copies + "export-mesh S f.obj render=on\n", 100, "start\n",
         ".*script\\.vds:25: export-mesh: out of memory\n"},
        {largeScript, 16, "", "verdigo-host: cannot read script .*script\\.vds: out of memory\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script.substr(0, 200));
        folder.Write("out/f.obj", "older");
        const HostRun run = RunScript(row.script, "prlimit --as=" + std::to_string(row.capMiB << 20));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, row.out);
        EXPECT_TRUE(std::regex_match(run.err, std::regex(row.failure))) << run.err;
        EXPECT_EQ(folder.Read("out/f.obj"), "older");
    }
}

// The host's own environment block, which the system sizes as 0, is read to its end, also past the reader's first
// read (64 KiB), where it grows its buffer.
TEST_F(HostileScripts, ProcFilesAreReadToTheirEnd)
{
    const std::string longValue(100000, 'x');
    folder.Write("environ", "LONG=" + longValue + '\0' + "LAST=1" + '\0');
    HostRun run = RunScript("expect-same-file /proc/self/environ @environ", "env -i LONG=" + longValue + " LAST=1");
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunScript("include \"/proc/self/environ\"", "env -i FIRST=1");
    EXPECT_EQ(run.err, "/proc/self/environ:1: expected a command name, got FIRST=1\n  included from " +
                           folder.Path("script.vds") + ":1\n");
}

// Terrain arguments at the ends of their ranges are taken, and a lattice far finer than the terrain still gives
// finite vertices within the noise height (the box's corners each within 5 of the flat terrain's).
TEST_F(HostileScripts, TerrainArgumentsAtTheirEndsAreTaken)
{
    const HostRun run = RunScript("add-terrain A segments=1 width=1e-45 length=3.4e38 noise-size=1e-45 noise-height=5\n"
                                  "add-terrain B width-segments=4096 length-segments=1 noise-size=1e-38 noise-height=5\n"
                                  "expect-bounds B local -50,-50,0 50,50,0 tolerance=5\n"
                                  "add-terrain C segments=4096 width-segments=1 noise-size=1e-30 noise-height=5\n"
                                  "expect-bounds C local -50,-50,0 50,50,0 tolerance=5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectNoSanitizerReport(run);
}

// A scene record with finite axes as long as a float allows: the particles show the scale and orientation it
// has; axes longer than a float holds fail the dump, naming the instance, and nothing is written.
TEST_F(HostileScripts, CraftedAxesDumpAsFarAsAFloatHoldsThem)
{
    ASSERT_EQ(RunScript("add-sphere P radius=1\ncreate-object S\nadd-source S P\nadd-instance S 0 1,2,3\n"
                        "add-instance S 0 5,0,0 scale=1.5\nsave plain.vsc\n").status, 0);
    const HostRun farthest = RunScript("add-sphere P radius=1\ncreate-object S\nadd-source S P\n"
                                       "add-instance S 0 0,0,0 scale=3.4e38\n"
                                       "expect-instance S 0 scale=3.4e38 tolerance=1e32\n");
    EXPECT_EQ(farthest.status, 0) << farthest.err;
    const std::string plain = folder.Read("out/plain.vsc");
    const auto bytesOf = [](std::vector<float> rows) {
        return std::string(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(float));
    };
    const std::string secondAxes = bytesOf({1.5f, 0, 0, 0, 1.5f, 0, 0, 0, 1.5f});
    const size_t at = plain.find(secondAxes);
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* name;
        std::vector<float> axes;
        const char* failure;   // null: the dump's second row
        const char* row;
    } cases[] = {
        {"3.4e38", {3.4e38f, 0, 0, 0, 3.4e38f, 0, 0, 0, 3.4e38f}, nullptr,
         "1,P,5,0,0,0,0,0,3.39999995e+38,3.39999995e+38,3.39999995e+38,3.39999995e+38\n"},
        {"just past the largest float", {FLT_MAX, 1e31f, 0, -1e31f, FLT_MAX, 0, 0, 0, 1.5f},
         "dump-particles: instance 1 of S has a scale beyond the float range", nullptr},
        {"past the float range", {3e38f, 3e38f, 0, -3e38f, 3e38f, 0, 0, 0, 1.5f},
         "dump-particles: instance 1 of S has a scale beyond the float range", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string crafted = plain;
        crafted.replace(at, secondAxes.size(), bytesOf(c.axes));
        folder.Write("out/crafted.vsc", crafted);
        fs::remove(folder.Path("out/p.csv"));
        const HostRun run = RunScript("load crafted.vsc\ndump-particles S p.csv\n");
        if (c.failure) {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("script.vds:2: " + std::string(c.failure) + "\n"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(folder.Path("out/p.csv")));
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string dumped = folder.Read("out/p.csv");
        EXPECT_NE(dumped.find("\n" + std::string(c.row)), std::string::npos) << dumped;
    }
}

TEST_F(HostileScripts, AFolderToRunFailsWithItsPath)
{
    const HostRun run = RunHostArgs({"run", folder.Path("folder"), "--out", folder.Path("out")}, folder.Path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "verdigo-host: cannot read script " + folder.Path("folder") + ": it is a folder\n");
    EXPECT_EQ(run.out, "");
}

// 200000 nested nodes load, save, load again and draw without recursing down the tree; as many side by side under
// the root go again at once (not one costly detach after the other). A node with 199999 children goes as quickly:
// they move to the root together, in their order, so the scene saves as the flat one does without its first node.
TEST_F(HostileScripts, LargeScenesSaveLoadDrawAndGo)
{
    WriteSceneOfNodes(folder.Path("under-first.vsc"), kLargeScene, Tree::UnderFirst);
    const HostRun run = RunScript("load @deep.vsc\nsave again.vsc\nload again.vsc\n"
                                  "expect-node N200000 parent=N199999\nviewport V\nredraw\nhit-test V 320,240\n"
                                  "load @wide.vsc\nexpect-node N200000 parent=\nreset-scene\n"
                                  "load @wide.vsc\ndelete-node N1\nsave flat.vsc\n"
                                  "load @under-first.vsc\ndelete-node N1\nsave moved.vsc\n"
                                  "expect-same-file flat.vsc moved.vsc\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectNoSanitizerReport(run);
}

// Names of 300 characters, longer than any fixed buffer, through every command that shows or compares names.
TEST_F(HostileScripts, LongNamesGoThroughEveryCommandThatShowsOrComparesThem)
{
    const std::string rock = "Rock" + std::string(296, 'r');
    const std::string ground = "Ground" + std::string(294, 'g');
    const std::string scatter = "Scatter" + std::string(293, 's');
    const HostRun run = RunScript(
        "add-box " + rock + " at=100,0,0\nadd-plane " + ground + " width=50 length=50 at=-100,0,0\n"
        "create-object " + scatter + "\nadd-source " + scatter + " " + rock + "\nadd-surface " + scatter + " " +
        ground + "\nselect " + scatter + "\nexpect-rollup-list sources " + rock + "\n"
        "expect-rollup-list surfaces " + ground + "\nexpect-sources " + scatter + " " + rock + "\n"
        "expect-surfaces " + scatter + " " + ground + "\nexpect-node " + rock + " at=100,0,0 parent=\n"
        "add-instance " + scatter + " 0 -100,0,0\nexpect-rollup-count " + scatter + "\n"
        "viewport Top eye=0,0,500 target=0,0,0 up=0,1,0 ortho=640 width=640 height=480\n"
        "hit-test Top 320,240 expect=" + scatter + "\ndump-particles " + scatter + " particles.csv\n"
        "render\nexpect-rendered-transforms " + scatter + "\nwrite-render-report report.json\n"
        "export-mesh " + rock + " rock.obj\ntally " + scatter + " painted\nsave scene.vsc\nload scene.vsc\n"
        "select " + scatter + "\nexpect-rollup-list sources " + rock + "\nsummary\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("hit " + scatter + " code "), std::string::npos) << run.out;
    ExpectNoSanitizerReport(run);
}

TEST_F(HostileScripts, SummaryListsOnlyWhatThisRunWrote)
{
    const HostRun run = RunScript("add-box B\nsave scene.vsc\nsave scene.vsc\nexport-mesh B box.obj\nsummary\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string listed = run.out.substr(run.out.find("Files in"));
    EXPECT_EQ(listed.find("left-by-an-earlier-run"), std::string::npos) << listed;
    const std::string box = folder.Path("out/box.obj");
    EXPECT_NE(listed.find(box + "  (mesh, Wavefront OBJ, " + std::to_string(fs::file_size(box)) + " bytes)\n"),
              std::string::npos)
        << listed;
    const std::string scene = folder.Path("out/scene.vsc") + "  (scene file, ";
    ASSERT_NE(listed.find(scene), std::string::npos) << listed;
    EXPECT_EQ(listed.find(scene, listed.find(scene) + 1), std::string::npos) << "listed twice: " << listed;
}

// The plug-in's log is among the files of the output folder when it lies there (DIR/drive_c by default), and on a
// line of its own when --drive-c puts it elsewhere; either way it is still open, at its size so far.
TEST_F(HostileScripts, SummaryNamesThePluginsLogWhereverItLies)
{
    const std::string script = folder.Write("log.vds", "create-object S\nsummary\n");
    const std::string files = "Files in " + folder.Path("out") + ":\n";
    const std::string log = "/temp/VerdigoTool_debug.log  (diagnostic log, still open: ";
    const struct {
        std::vector<std::string> options;
        std::string listed;
    } cases[] = {
        {{}, files + "  " + folder.Path("out/drive_c") + log},
        {{"--drive-c", folder.Path("elsewhere")}, files + "The plug-in's log: " + folder.Path("elsewhere") + log},
    };
    for (const auto& row : cases) {
        std::vector<std::string> args = {"run", script, "--out", folder.Path("out")};
        args.insert(args.end(), row.options.begin(), row.options.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const HostRun run = RunHostArgs(args, folder.Path(""));
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t listed = run.out.find(row.listed);
        ASSERT_NE(listed, std::string::npos) << run.out;
        const size_t size = listed + row.listed.size();
        const std::string rest = run.out.substr(size, run.out.find('\n', size) - size);
        EXPECT_TRUE(std::regex_match(rest, std::regex("[0-9]+ bytes so far\\)"))) << rest;
    }
}

} // namespace
