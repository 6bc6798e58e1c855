// quastor-rib's stats, diff and split, convert into a directory, and the
// conventions every command shares, run as a child process: whole standard
// output, whole standard error, the exit status, and every file written.
#include <dirent.h>  // opendir, readdir: what a run leaves in a directory
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkdir
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS

#include <algorithm>  // sort
#include <cstdlib>    // system
#include <fstream>
#include <string>
#include <vector>

#include "ri/version.h"  // QUASTOR_VERSION_STRING
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;

// How one run of the tool ended. RunIn fills the fields in this order by aggregate initialisation,
// so reordering them changes what its return statement means. A status of -1 stands for a run that
// did not exit normally, and no case expects it.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Replaces what the file held. The stream is a temporary, destroyed at the end of its statement,
// so the bytes are flushed and the file closed before the path is returned and a child process can
// open it. Binary mode keeps bytes such as \xff and \n as given.
std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Returns the path, so a test can write an input and name it in one expression.
std::string WriteTemporary(const std::string& name, const std::string& bytes) {
  return WriteFile(TemporaryPath(name), bytes);
}

// Runs "quastor-rib arguments" in directory (the test's own when empty),
// with input on its standard input.
ToolRun RunIn(const std::string& directory, const std::string& arguments,
              const std::string& input = "") {
  // The input goes through a file rather than a pipe, so the child can be run by one blocking
  // call. With the default empty input, a command that reads standard input meets its end at once.
  const std::string in = WriteTemporary("stdin.rib", input);
  const std::string out = TemporaryPath("stdout"), err = TemporaryPath("stderr");
  // The redirections belong to the command after &&, so the shell opens their paths after the cd,
  // and finds the tool from there too. The paths stand in single quotes, which keep spaces, double
  // quotes and backslashes as they are; a single quote in a path would end the quoting. The
  // arguments are left bare, so callers quote their own file names and patterns.
  const std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") + "'" +
                              QUASTOR_RIB_PATH + "' " + arguments + " <'" + in + "' >'" + out +
                              "' 2>'" + err + "'";
  // Blocks until the child has ended, so both output files are complete when they are read below.
  const int status = std::system(command.c_str());
  // system returns a wait status, not an exit code: WEXITSTATUS has a meaning only where WIFEXITED
  // holds.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// Runs in the test's own working directory, so arguments should name files by paths that hold from
// there.
ToolRun RunTool(const std::string& arguments, const std::string& input = "") {
  return RunIn("", arguments, input);
}

// A fresh directory for one case.
std::string NewDirectory(const std::string& name) {
  const std::string path = TemporaryPath(name);
  // mkdir fails on a path that already exists, so this also checks that the directory starts out
  // empty, as the comparisons with Listing need. It is EXPECT and not ASSERT because a fatal
  // assertion cannot be used in a function that returns a value.
  EXPECT_EQ(0, mkdir(path.c_str(), 0700)) << path;
  return path;
}

// The names in directory, sorted, without . and ..
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  // A directory that cannot be opened gives the same empty list as an empty one.
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // readdir gives names in no particular order; sorting lets the tests compare with a fixed list.
  // The order is by byte, so "+0001" or "-s.rib" would come before names that start with a letter.
  std::sort(names.begin(), names.end());
  return names;
}

// The usage every usage error prints after its message.
std::string Usage() {
  // The tool run with no arguments is itself a usage error, so its standard error holds a message
  // and then the usage. Cutting at "usage:" leaves the part that is shared. Without that word find
  // returns npos and substr throws, which fails the calling test.
  const std::string err = RunTool("").err;
  return err.substr(err.find("usage:"));
}

// For helper commands of which only the exit status matters. Nothing is captured: a command whose
// output is wanted redirects it itself.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- stats -----------------------------------------------------------------

// A frame with every kind of thing stats counts: primitives with and
// without positions, an archive read at once and one read when needed.
const char statsScene[] =
    "##RenderMan RIB-Structure 1.0\n"
    "version 3.04\n"
    "FrameBegin 1\n"
    "WorldBegin\n"
    "ReadArchive \"teapot.rib\"\n"
    "Polygon \"P\" [0 0 0 1 0 0 1 1 0]\n"
    "PointsPolygons [3 3] [0 1 2 0 2 3] \"P\" [0 0 0 1 0 0 1 1 0 0 1 0]\n"
    "Procedural \"DelayedReadArchive\" [\"pot.rib\"] [-1 1 -1 1 -1 1]\n"
    "WorldEnd\n"
    "FrameEnd\n";

// The bytes of each request run from its start to the next one's; the
// header lines before the first request count in the input's size only.
const char statsTable[] =
    ": 268 bytes, 8 requests, 1 frames\n"
    "  request                           count        bytes\n"
    "  PointsPolygons                        1           65\n"
    "  Procedural                            1           61\n"
    "  Polygon                               1           32\n"
    "  ReadArchive                           1           25\n"
    "  FrameBegin                            1           13\n"
    "  WorldBegin                            1           11\n"
    "  FrameEnd                              1            9\n"
    "  WorldEnd                              1            9\n"
    "  primitive                         count     vertices\n"
    "  PointsPolygons                        1            4\n"
    "  Polygon                               1            3\n"
    "  Procedural                            1            0\n"
    "  archive                           count\n"
    "  pot.rib (DelayedReadArchive)          1\n"
    "  teapot.rib (ReadArchive)              1\n";

// The expected tables start at the colon because the input's name comes before it and differs from
// run to run.
TEST(QuastorRibStats, TableOfEachInput) {
  const std::string scene = WriteTemporary("stats.rib", statsScene);
  // Compressed, the same requests take the same (uncompressed) bytes.
  ASSERT_EQ(0, Shell("gzip -c '" + scene + "' >'" + scene + ".gz'"));
  // Three inputs in one run: a plain file, its compressed copy and standard input, reported in the
  // order they are named. In the scene the kinds of request add up to 225 bytes (65 + 61 + 32 + 25
  // + 13 + 11 + 9 + 9), and the two header lines of 30 and 13 bytes bring the size to 268.
  const ToolRun run = RunTool("stats '" + scene + "' '" + scene + ".gz' -", "WorldBegin\n");
  // Kinds with equal figures come in order of name, as FrameEnd before WorldEnd at 9 bytes each.
  // Vertices are the positions' floats divided by three: 12 give 4 for PointsPolygons, 9 give 3
  // for Polygon. The input "-" has neither primitives nor archives, so those sections are left out
  // of its table.
  EXPECT_EQ(scene + statsTable + scene + ".gz" + statsTable +
                "-: 11 bytes, 1 requests, 0 frames\n"
                "  request                       count        bytes\n"
                "  WorldBegin                        1           11\n",
            run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
}

// The whole text is compared, so the layout and the order of the keys are part of what is fixed
// here, not only the values.
TEST(QuastorRibStats, JsonIsOneValidDocument) {
  const std::string scene = WriteTemporary("stats.rib", statsScene);
  // A name with a quote, a backslash and a byte that is not UTF-8.
  const std::string odd = WriteTemporary("a\"b\\c\xff.rib", "Sphere 1 -1 1 360\n");
  const ToolRun run = RunTool("stats --json '" + scene + "' '" + odd + "'");
  std::string oddName = odd.substr(0, odd.size() - 10) + "a\\\"b\\\\c\\u00ff.rib";
  // Unlike the table, JSON keeps a section that has nothing in it: the second input has an empty
  // archives array.
  EXPECT_EQ("{\"inputs\": [\n"
            "  {\"name\": \"" + scene + "\", \"bytes\": 268, \"requests\": 8, \"frames\": 1,\n"
            "   \"requestKinds\": [\n"
            "    {\"request\": \"PointsPolygons\", \"count\": 1, \"bytes\": 65},\n"
            "    {\"request\": \"Procedural\", \"count\": 1, \"bytes\": 61},\n"
            "    {\"request\": \"Polygon\", \"count\": 1, \"bytes\": 32},\n"
            "    {\"request\": \"ReadArchive\", \"count\": 1, \"bytes\": 25},\n"
            "    {\"request\": \"FrameBegin\", \"count\": 1, \"bytes\": 13},\n"
            "    {\"request\": \"WorldBegin\", \"count\": 1, \"bytes\": 11},\n"
            "    {\"request\": \"FrameEnd\", \"count\": 1, \"bytes\": 9},\n"
            "    {\"request\": \"WorldEnd\", \"count\": 1, \"bytes\": 9}],\n"
            "   \"primitives\": [\n"
            "    {\"request\": \"PointsPolygons\", \"count\": 1, \"vertices\": 4},\n"
            "    {\"request\": \"Polygon\", \"count\": 1, \"vertices\": 3},\n"
            "    {\"request\": \"Procedural\", \"count\": 1, \"vertices\": 0}],\n"
            "   \"archives\": [\n"
            "    {\"name\": \"pot.rib\", \"request\": \"DelayedReadArchive\", \"count\": 1},\n"
            "    {\"name\": \"teapot.rib\", \"request\": \"ReadArchive\", \"count\": 1}]},\n"
            "  {\"name\": \"" + oddName + "\", \"bytes\": 18, \"requests\": 1, \"frames\": 0,\n"
            "   \"requestKinds\": [\n"
            "    {\"request\": \"Sphere\", \"count\": 1, \"bytes\": 18}],\n"
            "   \"primitives\": [\n"
            "    {\"request\": \"Sphere\", \"count\": 1, \"vertices\": 0}],\n"
            "   \"archives\": []}\n"
            "]}\n",
            run.out);
  EXPECT_EQ(0, run.status);
  // The comparison above fixes the text; a parser that is not the tool's own then confirms that
  // the text is JSON. json.load raises on malformed input, which makes python3 exit with a status
  // other than 0.
  const std::string json = WriteTemporary("stats.json", run.out);
  EXPECT_EQ(0, Shell("/usr/bin/python3 -c 'import json,sys; json.load(sys.stdin)' <'" + json + "'"));
}

// One bad input does not stop the run, nor does one bad request stop an input. The refused Sphere
// is missing from the requests and the primitives, but its 9 bytes still count in the size of 18.
TEST(QuastorRibStats, MalformedAndUnopenedInputs) {
  const std::string bad = WriteTemporary("bad.rib", "Sphere 1\nWorldEnd\n");
  const ToolRun run = RunTool("stats '" + bad + "' /nonexistent.rib");
  EXPECT_EQ(bad + ": 18 bytes, 1 requests, 0 frames\n"
                  "  request                       count        bytes\n"
                  "  WorldEnd                          1            9\n",
            run.out);
  EXPECT_EQ(bad + ":1: Sphere: takes 4 arguments and a parameter list (a float, a float, a float, "
                  "a float), not 1\n"
                  "quastor-rib: cannot open /nonexistent.rib: No such file or directory\n",
            run.err);
  // The file that cannot be opened makes this 2. A refused request alone gives stats a status of
  // 1, as the request size test below shows.
  EXPECT_EQ(2, run.status);
}

// --- diff ------------------------------------------------------------------

const char diffA[] =
    "FrameBegin 1\n"
    "WorldBegin\n"
    "Sphere 1 -1 1 360\n"
    "Surface \"plastic\" \"Ka\" [0.5]\n"
    "Polygon \"P\" [0 0 0 1 0 0 1 1 0]\n"
    "WorldEnd\n"
    "FrameEnd\n";
// One number within 1e-6 of a's (relative), one beyond; a value standing
// alone where a has an array of one; a comment, which does not count.
const char diffB[] =
    "FrameBegin 1\n"
    "WorldBegin\n"
    "Sphere 1 -1 1.0000001 360\n"
    "Surface \"plastic\" \"Ka\" 0.5 # the same\n"
    "Polygon \"P\" [0 0 0 1 0 0 1 1.5 0]\n"
    "WorldEnd\n"
    "FrameEnd\n";

TEST(QuastorRibDiff, RequestByRequestWithinTolerance) {
  const std::string a = WriteTemporary("a.rib", diffA);
  const std::string b = WriteTemporary("b.rib", diffB);
  // sizeof counts the terminating null, so 10 is that null and the 9 bytes of "FrameEnd\n": the
  // copy lacks just the last request. A change to the last line of diffA must change this number
  // too.
  const std::string shorter = WriteTemporary("short.rib", std::string(diffA, sizeof diffA - 10));
  // Differs from diffA in kind, in number of arguments and in length, so one comparison produces
  // each of those messages.
  const std::string other = WriteTemporary(
      "other.rib", "FrameBegin 1\nWorldBegin\nCone 1 1 360\nSurface \"matte\"\nWorldEnd\n");
  // The tool makes its own binary input, so the cases that use it also need convert to keep the
  // requests the same.
  ASSERT_EQ(0, Shell("'" QUASTOR_RIB_PATH "' convert --binary '" + a + "' >'" + a + ".bin'"));
  ASSERT_EQ(0, Shell("gzip -c '" + a + "' >'" + a + ".gz'"));
  // The float nearest to 1.0000001 is 1 + 2^-23, about 1.000000119, which is printed with nine
  // digits as 1.00000012. Arguments and values are counted from 1.
  const std::string sphere = a + ":3: " + b + ":3: Sphere: argument 3: 1 against 1.00000012\n";
  const std::string polygon =
      a + ":5: " + b + ":5: Polygon: argument 2 (\"P\") value 8: 1 against 1.5\n";
  struct Case {
    std::string arguments;
    std::string out;
    int status;
  };
  // Requests are paired by position and never realigned. Against other.rib the third pair is
  // Sphere and Cone, and from there each pair differs, until the shorter input ends; that end is
  // told once, though diffA still has FrameEnd to come. The limit given by --max shortens the
  // report but not the status: with 0 only the count is printed and the status is still 1. A
  // tolerance of 0.5 covers 1 against 1.5, so nothing is left to report.
  const Case cases[] = {
      {"'" + a + "' '" + a + ".bin'", "", 0},
      {"'" + a + ".gz' '" + a + "'", "", 0},
      {"'" + a + "' - <'" + a + ".bin'", "", 0},
      {"'" + a + "' '" + b + "'", sphere + polygon, 1},
      {"--tolerance 1e-6 '" + a + "' '" + b + "'", polygon, 1},
      {"--tolerance=0.5 '" + a + "' '" + b + "'", "", 0},
      {"--max 1 '" + a + "' '" + b + "'", sphere + "and 1 more differing requests\n", 1},
      {"--max=0 '" + a + "' '" + b + "'", "and 2 more differing requests\n", 1},
      {"'" + a + "' '" + shorter + "'", a + ":7: " + shorter + " ends: FrameEnd\n", 1},
      {"'" + shorter + "' '" + a + "'", shorter + " ends: " + a + ":7: FrameEnd\n", 1},
      {"'" + a + "' '" + other + "'",
       a + ":3: " + other + ":3: Sphere: against Cone\n" + a + ":4: " + other +
           ":4: Surface: 3 arguments against 1\n" + a + ":5: " + other +
           ":5: Polygon: against WorldEnd\n" + a + ":6: " + other + " ends: WorldEnd\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // A case that brings its own input redirection cannot go through RunTool, which adds another
    // one after the arguments: the shell applies redirections from left to right, the last would
    // win, and the tool would read an empty file.
    const ToolRun run = c.arguments.find(" <'") != std::string::npos
                            ? ToolRun{Shell("'" QUASTOR_RIB_PATH "' diff " + c.arguments +
                                            " >'" + TemporaryPath("out") + "'"),
                                      ReadFile(TemporaryPath("out")), ""}
                            : RunTool("diff " + c.arguments);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(c.status, run.status);
  }
}

// A request whose name is binary (a defined request code) is placed by its
// byte offset; one named in text by its line, binary values or not.
TEST(QuastorRibDiff, BinaryRequestsByOffset) {
  const std::string a = WriteTemporary("a.rib", diffA);
  const std::string b = WriteTemporary("b.rib", diffB);
  ASSERT_EQ(0, Shell("'" QUASTOR_RIB_PATH "' convert --binary '" + b + "' >'" + b + ".bin'"));
  // Code 1 defined as Sphere (bytes 0 to 9), then used at byte 10.
  const std::string coded = WriteTemporary("coded.rib", "\xCC\x01\"Sphere\"\xA6\x01 1 -1 2 360\n");
  const std::string sphere = WriteTemporary("sphere.rib", "Sphere 1 -1 1 360\n");
  struct Case {
    std::string arguments;
    std::string out;
  };
  const Case cases[] = {
      // The writer's Sphere rounds 1.0000001 to 1, in text; the comment
      // kept is a line more.
      {"'" + a + "' '" + b + ".bin'",
       a + ":5: " + b + ".bin:8: Polygon: argument 2 (\"P\") value 8: 1 against 1.5\n"},
      {"'" + sphere + "' '" + coded + "'",
       sphere + ":1: " + coded + ": byte 10: Sphere: argument 3: 1 against 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool("diff " + c.arguments);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(1, run.status);
  }
}

TEST(QuastorRibDiff, UnreadableInputsAndUsage) {
  const std::string a = WriteTemporary("a.rib", diffA);
  const std::string bad = WriteTemporary("bad.rib", "Sphere [1 2\n");
  const std::string usage = Usage();
  struct Case {
    std::string arguments;
    std::string err;
    int status;
  };
  // The option values are refused before any input is opened, so a and b need not exist. A value
  // that starts with a dash, as in --tolerance -1, is still taken as the value and then refused
  // for its range. Only mistakes in the command line bring the usage text; a file that cannot be
  // opened or read does not. The malformed file is given as both inputs, so its message comes
  // twice.
  const Case cases[] = {
      {"'" + a + "'", "quastor-rib: diff compares two inputs\n" + usage, 2},
      {"- -", "quastor-rib: diff reads standard input once: one of the inputs must be a file\n" + usage, 2},
      {"--tolerance -1 a b", "quastor-rib: --tolerance takes a number 0 or more, not -1\n" + usage, 2},
      {"--max x a b", "quastor-rib: --max takes a number 0 or more, not x\n" + usage, 2},
      {"'" + a + "' /nonexistent.rib",
       "quastor-rib: cannot open /nonexistent.rib: No such file or directory\n", 2},
      // A malformed request is no difference to report, but the input was
      // not read whole. (Requests are compared as written: a Sphere of one
      // number is a request like any other.)
      {"'" + bad + "' '" + bad + "'",
       bad + ":1: Sphere: unterminated array\n" + bad + ":1: Sphere: unterminated array\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool("diff " + c.arguments);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
  }
}

// --- split -----------------------------------------------------------------

const char threeFrames[] =
    "##RenderMan RIB-Structure 1.0\n"
    "version 3.04\n"
    "Declare \"Kx\" \"uniform float\"\n"
    "Format 64 48 1\n"
    "FrameBegin 1\n"
    "WorldBegin\n"
    "Sphere 1 -1 1 360\n"
    "WorldEnd\n"
    "FrameEnd\n"
    "# between frames\n"
    "Option \"searchpath\" \"string archive\" [\"/a\"]\n"
    "FrameBegin 2\n"
    "WorldBegin\n"
    "Polygon \"P\" [0 0 0 1 0 0 1 1 0]\n"
    "WorldEnd\n"
    "FrameEnd\n"
    "FrameBegin 3\n"
    "WorldBegin\n"
    "Cone 1 0.5 360\n"
    "WorldEnd\n"
    "FrameEnd\n";

// What each frame's file holds: the header the writer writes, what came
// before the first frame, what came between the earlier frames, the frame.
std::string FrameFile(int frame) {
  // The input's own two header lines are not copied: the writer's header takes their place, once
  // in each file.
  const std::string head = std::string(ribHeader) +
                           "Declare \"Kx\" \"uniform float\"\n"
                           "Format 64 48 1\n";
  // These lines come after the first frame, so frame 1 must not have them while frames 2 and 3
  // must: each file carries the state set outside the frames up to its own FrameBegin.
  const std::string between =
      "# between frames\n"
      "Option \"searchpath\" \"string archive\" [\"/a\"]\n";
  switch (frame) {
    case 1:
      return head + "FrameBegin 1\nWorldBegin\nSphere 1 -1 1 360\nWorldEnd\nFrameEnd\n\n";
    case 2:
      return head + between +
             "FrameBegin 2\nWorldBegin\nPolygon \"P\" [0 0 0 1 0 0 1 1 0]\nWorldEnd\nFrameEnd\n\n";
    // Stands for frame 3. The input has nothing between frames 2 and 3, so the text before this
    // frame is the same as for frame 2.
    default:
      return head + between + "FrameBegin 3\nWorldBegin\nCone 1 0.5 360\nWorldEnd\nFrameEnd\n\n";
  }
}

TEST(QuastorRibSplit, OneWholeStreamPerFrame) {
  const std::string directory = NewDirectory("split");
  WriteFile(directory + "/three.rib", threeFrames);
  // No pattern is given, so the names come from the default, frame.%04d.rib.
  const ToolRun run = RunIn(directory, "split three.rib");
  EXPECT_EQ("", run.out + run.err);
  EXPECT_EQ(0, run.status);
  // The input lies in the same directory, so it is listed among the results.
  EXPECT_EQ((std::vector<std::string>{"frame.0001.rib", "frame.0002.rib", "frame.0003.rib",
                                      "three.rib"}),
            Listing(directory));
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    // The fixed three zeros fit only frame numbers of one digit.
    EXPECT_EQ(FrameFile(frame), ReadFile(directory + "/frame.000" + std::to_string(frame) + ".rib"));
  }
}

TEST(QuastorRibSplit, OneFrameByPattern) {
  const std::string directory = NewDirectory("split");
  struct Case {
    std::string options;
    std::string file;
  };
  // The first pattern turns %% into a percent sign before the number. In the second the last -o
  // counts, and the earlier one is not refused though it has no %d; %-3d pads 3 on the right to "3
  // ". In the third %+05i gives a sign and zeros to a width of five, and i serves as well as d.
  const Case cases[] = {
      {"--frame 2 -o 'f%%%d.rib'", "f%2.rib"},
      {"--frame=3 -o=ignored -o 'shot_%-3d_.rib'", "shot_3  _.rib"},
      {"--frame 1 -o '%+05i'", "+0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // A new directory for each case, so that the listing shows what this case alone wrote.
    const std::string here = NewDirectory("split");
    const ToolRun run = RunIn(here, "split " + c.options + " -", threeFrames);
    EXPECT_EQ("", run.out + run.err);
    EXPECT_EQ(0, run.status);
    // Just the one file: the frames not asked for leave nothing behind.
    EXPECT_EQ(std::vector<std::string>{c.file}, Listing(here));
    // The frame number is worked out from the file name, so a new case needs its name added here
    // unless it is for frame 3. Frame 3 alone must still hold the lines between frames 1 and 2.
    const int frame = c.file == "f%2.rib" ? 2 : c.file == "+0001" ? 1 : 3;
    EXPECT_EQ(FrameFile(frame), ReadFile(here + "/" + c.file));
  }
}

// In the binary encoding the files hold the same requests: converted back
// to text they are the text files.
TEST(QuastorRibSplit, BinaryEncoding) {
  const std::string directory = NewDirectory("split");
  const ToolRun run = RunIn(directory, "split --binary -o f%d.rib", threeFrames);
  EXPECT_EQ("", run.out + run.err);
  EXPECT_EQ(0, run.status);
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    const std::string file = directory + "/f" + std::to_string(frame) + ".rib";
    // Reading the file back also shows that the header is not doubled: the writer's header in the
    // split file is replaced by the one that convert writes.
    const ToolRun back = RunTool("convert '" + file + "'");
    EXPECT_EQ(FrameFile(frame), back.out);
    // The Polygon's floats are binary.
    if (frame == 2) {
      // Without this check the test would also pass if --binary had no effect. Frames 1 and 3 are
      // left out because their requests hold no array of floats that would be written in binary.
      EXPECT_NE(FrameFile(frame), ReadFile(file));
    }
  }
}

TEST(QuastorRibSplit, RefusalsAndMissingFrames) {
  const std::string usage = Usage();
  const std::string directory = NewDirectory("split");
  struct Case {
    std::string arguments;
    std::string input;
    std::string err;
    int status;
  };
  // The beginning shared by the messages about a pattern. It is plain text and not a format
  // string, so its %d and %04d stay as they are.
  const std::string head = "quastor-rib: -o takes a pattern with one %d for the frame number "
                           "(as frame.%04d.rib), but ";
  // The pattern must hold one integer conversion with no precision, and a width of at most 4096;
  // %n and %s are refused even when a %d stands beside them. Status 2 is for a wrong command line
  // or a file that cannot be opened, 1 for input that was read but lacks the frames. A failure to
  // open one output does not end the run: each of the three frames gets its own message.
  const Case cases[] = {
      {"-o frame.rib", threeFrames, head + "frame.rib: it holds no %d for the frame number\n" + usage, 2},
      {"-o %d%d", threeFrames, head + "%d%d: it holds more than one conversion\n" + usage, 2},
      {"-o %s.rib", threeFrames, head + "%s.rib: it holds a conversion other than %d\n" + usage, 2},
      {"-o %n%d", threeFrames, head + "%n%d: it holds a conversion other than %d\n" + usage, 2},
      {"-o %.3d", threeFrames, head + "%.3d: it holds a conversion other than %d\n" + usage, 2},
      {"-o %99999d", threeFrames,
       head + "%99999d: the width of its conversion is more than 4096\n" + usage, 2},
      {"--frame x", threeFrames, "quastor-rib: --frame takes a frame number, not x\n" + usage, 2},
      {"a b", "", "quastor-rib: split reads one input\n" + usage, 2},
      {"--frame 9", threeFrames, "quastor-rib: - has no frame 9\n", 1},
      {"", "WorldBegin\nWorldEnd\n", "quastor-rib: - has no frames\n", 1},
      {"", "FrameBegin 7\nWorldBegin\n", "quastor-rib: -: frame 7 has no FrameEnd: not written\n", 1},
      {"-o /nonexistent/f%d.rib", threeFrames,
       "quastor-rib: cannot open /nonexistent/f1.rib: No such file or directory\n"
       "quastor-rib: cannot open /nonexistent/f2.rib: No such file or directory\n"
       "quastor-rib: cannot open /nonexistent/f3.rib: No such file or directory\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunIn(directory, "split " + c.arguments, c.input);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
    // Nothing is left behind, not even an unfinished frame.
    EXPECT_EQ(std::vector<std::string>{}, Listing(directory));
  }
}

// A frame number met again names a file already written: it is kept, the
// second frame is not written over it, and the status says so.
TEST(QuastorRibSplit, AFrameNumberTwice) {
  const std::string directory = NewDirectory("split");
  const ToolRun run = RunIn(directory, "split -o f%d.rib",
                            "FrameBegin 1\nSphere 1 -1 1 360\nFrameEnd\n"
                            "FrameBegin 1\nCone 1 1 360\nFrameEnd\n"
                            "FrameBegin 2\nDisk 0 1 360\nFrameEnd\n");
  EXPECT_EQ("", run.out);
  EXPECT_EQ("quastor-rib: -: a second frame 1: not written over f1.rib\n", run.err);
  EXPECT_EQ(1, run.status);
  // The refusal does not end the run: frame 2 comes after the refused frame and is written.
  EXPECT_EQ((std::vector<std::string>{"f1.rib", "f2.rib"}), Listing(directory));
  EXPECT_EQ(std::string(ribHeader) + "FrameBegin 1\nSphere 1 -1 1 360\nFrameEnd\n\n",
            ReadFile(directory + "/f1.rib"));
  // The refused frame's Cone is dropped altogether; it must not turn up among the lines carried
  // into the next frame's file.
  EXPECT_EQ(std::string(ribHeader) + "FrameBegin 2\nDisk 0 1 360\nFrameEnd\n\n",
            ReadFile(directory + "/f2.rib"));
}

// --- convert into a directory ----------------------------------------------

TEST(QuastorRibConvert, EachInputIntoADirectory) {
  const std::string inputs = NewDirectory("inputs");
  const std::string a = WriteFile(inputs + "/a.rib", diffA);
  const std::string b = WriteFile(inputs + "/b.rib", threeFrames);
  // The number of jobs must not change the result. The list covers no option at all, the value
  // apart and attached, and more jobs than the two inputs.
  for (const char* jobs : {"", "-j 1", "-j2", "-j 3"}) {
    SCOPED_TRACE(jobs);
    // The name includes the option, so some directories have a space in theirs and the quotes
    // around --output-dir's value matter.
    const std::string out = NewDirectory(std::string("out") + jobs);
    const ToolRun run =
        RunTool(std::string("convert --binary ") + jobs + " --output-dir='" + out + "' '" + a +
                "' '" + b + "'");
    EXPECT_EQ("", run.out + run.err);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ((std::vector<std::string>{"a.rib", "b.rib"}), Listing(out));
    // The expected bytes are what the same conversion writes to standard output when run alone.
    EXPECT_EQ(RunTool("convert --binary '" + a + "'").out, ReadFile(out + "/a.rib"));
    EXPECT_EQ(RunTool("convert --binary '" + b + "'").out, ReadFile(out + "/b.rib"));
  }
}

// Each conversion's messages come together; the status is the worst.
TEST(QuastorRibConvert, MessagesTogetherWorstStatus) {
  const std::string inputs = NewDirectory("inputs");
  const std::string x = WriteFile(inputs + "/x.rib", "Surface \"s\" \"Kq\" [1]\nSphere 1\n");
  const std::string y = WriteFile(inputs + "/y.rib", "Surface \"s\" \"Kq\" [1]\nCone 1\n");
  const std::string xMessages = x + ":1: Surface: undeclared parameter \"Kq\" left out\n" + x +
                                ":2: Sphere: takes 4 arguments and a parameter list (a float, a float, a float, "
                                "a float), not 1\n";
  const std::string yMessages = y + ":1: Surface: undeclared parameter \"Kq\" left out\n" + y +
                                ":2: Cone: takes 3 arguments and a parameter list (a float, a float, a float), "
                                "not 1\n";
  // Which conversion finishes first depends on timing, so the run is repeated and either order is
  // accepted. What must not happen is one input's lines landing between the other's.
  for (int round = 0; round < 4; ++round) {
    const std::string out = NewDirectory("out" + std::to_string(round));
    const ToolRun run = RunTool("convert -j 2 --output-dir '" + out + "' '" + x + "' '" + y + "'");
    EXPECT_TRUE(run.err == xMessages + yMessages || run.err == yMessages + xMessages) << run.err;
    EXPECT_EQ(1, run.status);
  }
  const std::string out = NewDirectory("worst");
  // One input gives a status of 1 and the other 2. The failure of the second neither hides behind
  // the first nor keeps x.rib from being written, and no z.rib is left.
  const ToolRun worst =
      RunTool("convert -j 2 --output-dir '" + out + "' '" + x + "' /nonexistent/z.rib");
  EXPECT_EQ(2, worst.status);
  EXPECT_EQ(std::vector<std::string>{"x.rib"}, Listing(out));
}

TEST(QuastorRibConvert, DirectoryRefusals) {
  const std::string usage = Usage();
  const std::string inputs = NewDirectory("inputs");
  const std::string other = NewDirectory("other");
  // Two inputs with the same last name in different directories: an output takes only that last
  // part, so both would become a.rib.
  const std::string a = WriteFile(inputs + "/a.rib", diffA);
  const std::string a2 = WriteFile(other + "/a.rib", diffA);
  const std::string out = NewDirectory("out");
  struct Case {
    std::string arguments;
    std::string err;
  };
  // All of these are found before any conversion starts. The last case would have the tool write
  // over the file it is reading, so it is refused although the directory itself is fine.
  const Case cases[] = {
      {"-j 2 '" + a + "'", "quastor-rib: -j needs --output-dir: one output is one conversion\n"},
      {"-j 0 --output-dir '" + out + "' '" + a + "'", "quastor-rib: -j takes a number from 1 to 1024, not 0\n"},
      {"-o x --output-dir '" + out + "' '" + a + "'", "quastor-rib: -o and --output-dir exclude each other\n"},
      {"--output-dir '" + out + "'", "quastor-rib: --output-dir needs inputs named\n"},
      {"--output-dir '" + out + "' -", "quastor-rib: --output-dir takes named inputs: standard input has no name\n"},
      {"--output-dir '" + out + "' '" + a + "' '" + a2 + "'",
       "quastor-rib: the inputs " + a + " and " + a2 + " would have the same output in " + out + "\n"},
      {"--output-dir '" + a + "' '" + a2 + "'", "quastor-rib: --output-dir " + a + " is not a directory\n"},
      {"--output-dir '" + inputs + "' '" + a + "'",
       "quastor-rib: the output " + inputs + "/a.rib is also an input\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool("convert " + c.arguments);
    EXPECT_EQ(c.err + usage, run.err);
    EXPECT_EQ(2, run.status);
    // For the pair with one output name this shows that not even the first input was converted.
    EXPECT_EQ(std::vector<std::string>{}, Listing(out));
  }
}

// --- the conventions of every command ---------------------------------------

TEST(QuastorRibConventions, Version) {
  const ToolRun run = RunTool("--version");
  // The version comes from the same macro as the library's header, so a new version needs no
  // change here.
  EXPECT_EQ("quastor-rib " QUASTOR_VERSION_STRING "\n", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
}

TEST(QuastorRibConventions, EachCommandHasItsHelp) {
  const std::string tail = RunTool("--help").out;
  // Takes the part of the general help from the first heading phrase up to the line break before
  // the usage. Each command's help must end with this very text, so it is read from the tool and
  // not written out again.
  const std::string conventions = tail.substr(tail.find("Options that take a value"),
                                              tail.find("\nusage:") - tail.find("Options that"));
  const ToolRun stats = RunTool("stats --help");
  EXPECT_EQ("usage: quastor-rib stats [--json] [IN... | -]\n"
            "\n"
            "  stats     counts, for each input, every request and the bytes each kind\n"
            "            takes (from its start to the next request's, uncompressed),\n"
            "            the primitives and their vertices (the points of P, Pw or Pz),\n"
            "            the frames and the archives read (ReadArchive, Procedural\n"
            "            DelayedReadArchive); heaviest first\n"
            "    --json    the same as one JSON object\n"
            "\n" + conventions,
            stats.out);
  // The unknown option --bogus comes first on the command line and would be an error by itself;
  // the request for help has to win over it.
  for (const char* command : {"convert", "check", "print", "stats", "diff", "split"}) {
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(command) + " " + option);
      // Help is asked for whatever else is given, but after --.
      const ToolRun run = RunTool(std::string(command) + " --bogus " + option);
      EXPECT_EQ(0, run.status);
      EXPECT_EQ("", run.err);
      // 20 is the length of "usage: quastor-rib " (19) and the space after the command's name.
      EXPECT_EQ("usage: quastor-rib " + std::string(command) + " ",
                run.out.substr(0, 20 + std::string(command).size()));
      EXPECT_NE(std::string::npos, run.out.find("\n  " + std::string(command) + " "));
      EXPECT_EQ(conventions, run.out.substr(run.out.size() - conventions.size()));
    }
  }
  // After -- the word is an input's name. The message shows it as ./--help, so it cannot be taken
  // for the option.
  const ToolRun named = RunTool("print -- --help");
  EXPECT_EQ("quastor-rib: cannot open ./--help: No such file or directory\n", named.err);
  EXPECT_EQ(2, named.status);
}

TEST(QuastorRibConventions, OptionValuesAndTheEndOfOptions) {
  const std::string directory = NewDirectory("conventions");
  const std::string scene = "WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n";
  // A file whose name looks like an option: it can be read only after --.
  WriteFile(directory + "/-s.rib", scene);
  const std::string indented =
      std::string(ribHeader) + "WorldBegin\n    Sphere 1 -1 1 360\nWorldEnd\n\n";
  const std::string plain = std::string(ribHeader) + scene + "\n";
  struct Case {
    std::string arguments;
    std::string out;
  };
  // Covers a value apart, after an equals sign and attached, as in -o-. Standard input holds the
  // same scene as the file, so one expected text serves whichever of the two is read.
  const Case cases[] = {
      {"print --indent 4 -- -s.rib", indented},
      {"print --indent=4 -- -s.rib", indented},
      {"print --indent=4 -", indented},
      {"convert -o - -- -s.rib", plain},
      {"convert -o- -", plain},
      {"convert -o - -", plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunIn(directory, c.arguments, scene);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
    // -o - made no file named -.
    EXPECT_EQ(std::vector<std::string>{"-s.rib"}, Listing(directory));
  }
  // Without -- the same name is refused. The 45 characters compared are the message with its line
  // break; the usage follows and is not looked at here.
  const ToolRun option = RunIn(directory, "print -s.rib");
  EXPECT_EQ(2, option.status);
  EXPECT_EQ("quastor-rib: unknown option -s.rib for print\n", option.err.substr(0, 45));
  // A value is never read as an option: this -o names a file.
  const ToolRun file = RunIn(directory, "convert -o --help -", scene);
  EXPECT_EQ("", file.out + file.err);
  EXPECT_EQ(plain, ReadFile(directory + "/--help"));
}

// Every command that reads RIB takes --max-request: a request beyond it is
// an error of that request, with the parser's message, and the rest is
// read; a size that is no size is a usage error.
TEST(QuastorRibConventions, EveryCommandTakesARequestSizeLimit) {
  const std::string scene = "WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n";
  // This request is 61 bytes as text, yet a limit of 100 refuses it: the limit is on what the
  // request holds when read, not on the length of its line.
  const std::string big =
      "Surface \"plastic\" \"float[12] k\" [1 2 3 4 5 6 7 8 9 10 11 12]\n" + scene;
  const std::string small = WriteTemporary("limit-small.rib", scene);
  const std::string over =
      "-:1: Surface: holds more than 100 bytes, the limit of one request: passed over\n";
  // The size of 99 is the whole input, 61 bytes of the refused Surface and 38 of the scene;
  // Surface itself has no row.
  const std::string stats =
      "-: 99 bytes, 3 requests, 0 frames\n"
      "  request                       count        bytes\n"
      "  Sphere                            1           18\n"
      "  WorldBegin                        1           11\n"
      "  WorldEnd                          1            9\n"
      "  primitive                     count     vertices\n"
      "  Sphere                            1            0\n";
  const std::string usage = Usage();
  const std::string refused =
      "quastor-rib: --max-request takes a size in bytes from 1 to 16G (K, M and G are 1024, "
      "1024^2 and 1024^3), not ";
  struct Case {
    std::string arguments;
    std::string out;
    std::string err;
    int status;
  };
  // A refused request gives status 1, but 2 for diff, which cannot vouch for a comparison with
  // part of an input missing. The split case has no frames because the scene has none. Of the
  // refused sizes, 18446744073709551617 is 2^64 + 1, which would wrap round to 1 in 64 bits and
  // pass as a valid size if overflow were not noticed; 17G is a number that fits but is beyond the
  // 16G allowed.
  const Case cases[] = {
      {"convert --max-request=100", std::string(ribHeader) + scene + "\n", over, 1},
      {"print --max-request 100",
       std::string(ribHeader) + "WorldBegin\n  Sphere 1 -1 1 360\nWorldEnd\n\n", over, 1},
      {"check --max-request=100", "",
       "-:1: error: Surface: holds more than 100 bytes, the limit of one request: passed over\n",
       1},
      {"stats --max-request=100", stats, over, 1},
      {"split --max-request=100", "", over + "quastor-rib: - has no frames\n", 1},
      {"diff --max-request=100 - '" + small + "'", "", over, 2},
      // The limit that is given last counts; K is 1024 bytes.
      {"convert --max-request=100 --max-request=1K", std::string(ribHeader) + big + "\n", "", 0},
      {"convert -o - --max-request=1K --max-request 100", std::string(ribHeader) + scene + "\n",
       over, 1},
      {"convert --max-request=0", "", refused + "0\n" + usage, 2},
      {"check --max-request=0K", "", refused + "0K\n" + usage, 2},
      {"print --max-request=1x", "", refused + "1x\n" + usage, 2},
      {"stats --max-request=1.5K", "", refused + "1.5K\n" + usage, 2},
      {"split --max-request=-1", "", refused + "-1\n" + usage, 2},
      {"diff --max-request= a b", "", refused + "\n" + usage, 2},
      {"convert --max-request=17G", "", refused + "17G\n" + usage, 2},
      {"convert --max-request=18446744073709551617", "", refused + "18446744073709551617\n" + usage,
       2},
      {"convert --max-request", "", "quastor-rib: --max-request needs a size\n" + usage, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The cases with a wrong command line get the same input, and must write nothing to standard
    // output.
    const ToolRun run = RunTool(c.arguments, big);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
  }
}

TEST(QuastorRibConventions, PrintRefusesBinaryAndSaysWhy) {
  const ToolRun run = RunTool("print --binary");
  EXPECT_EQ("quastor-rib: print writes text indented for reading, and binary floats are not "
            "text: use convert --binary\n" + Usage(),
            run.err);
  EXPECT_EQ(2, run.status);
}

// The man page is the help texts set for man: read back as text it is the
// synopsis, the description and each command's help.
TEST(QuastorRibConventions, ManPageIsTheHelp) {
  const std::string page = ReadFile(QUASTOR_RIB_MAN_PATH);
  // Stops here if the page could not be read, before a long comparison with nothing.
  ASSERT_FALSE(page.empty());
  std::string text;
  size_t from = 0;
  while (from < page.size()) {
    size_t end = page.find('\n', from);
    // A last line without a line break is still taken: end becomes the page's size, and from then
    // passes it and ends the loop.
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(from, end - from);
    from = end + 1;
    // Lines that start with a dot are instructions to man, such as headings, and not text.
    if (!line.empty() && line[0] == '.') continue;
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        // Undoes the escapes one character at a time: \-\-json becomes --json and \e a backslash.
        // Any other escaped character is dropped, so an escape longer than one character would
        // leave its rest in the text and fail the comparison.
        const char escaped = line[++i];
        if (escaped == '-') plain += '-';
        if (escaped == 'e') plain += '\\';
        continue;  // \& is nothing
      }
      plain += line[i];
    }
    text += plain + "\n";
  }
  const std::string help = RunTool("--help").out;
  const size_t usage = help.rfind("\nusage:");
  // The general help has the description first and the usage last, while a man page opens with the
  // synopsis, so the two parts change places. The line break between them belongs to neither.
  std::string expected = "quastor-rib - convert, check, print, count, compare and split RIB\n" +
                         help.substr(usage + 1) + help.substr(0, usage);
  // The order of the commands is the order of their sections in the page.
  for (const char* command : {"convert", "check", "print", "stats", "diff", "split"}) {
    expected += RunTool(std::string(command) + " --help").out;
  }
  EXPECT_EQ(expected, text);
}

// The completion offers the commands, each command's options, and files.
TEST(QuastorRibConventions, BashCompletion) {
  const std::string directory = NewDirectory("completion");
  WriteFile(directory + "/scene.rib", "");
  // Both names start with s, so the case that completes a directory shows that scene.rib is left
  // out, and the one with sc that files are offered elsewhere.
  mkdir((directory + "/shots").c_str(), 0700);
  struct Case {
    std::string words;
    std::string offered;
  };
  // After an option that takes a number or a size nothing is offered, not even files, and an
  // unknown command has no options to offer.
  const Case cases[] = {
      {"quastor-rib s", "stats split"},
      {"quastor-rib --v", "--version"},
      {"quastor-rib split --", "--ascii --binary --frame --max-request --help"},
      {"quastor-rib convert --output-", "--output-dir"},
      {"quastor-rib convert --output-dir s", "shots"},
      {"quastor-rib stats --j", "--json"},
      {"quastor-rib diff --max", "--max --max-request"},
      {"quastor-rib check --max-request ", ""},
      {"quastor-rib diff sc", "scene.rib"},
      {"quastor-rib print --indent ", ""},
      {"quastor-rib render --", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::string out = TemporaryPath("offered");
    // Does by hand what bash does on a Tab: sets the words typed and the index of the last one,
    // calls the completion function and prints its answers joined by spaces. Words that end in a
    // space need an empty word added, or the shell would drop the space: "quastor-rib print
    // --indent " becomes four words with index 3, so the value is completed and not the option.
    const std::string script = "source '" QUASTOR_RIB_COMPLETION "'; COMP_WORDS=(" + c.words +
                               (c.words.back() == ' ' ? "''" : "") +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quastor_rib; "
                               "echo \"${COMPREPLY[*]}\"";
    WriteFile(out + ".sh", script);
    // Run from the prepared directory, because file names are completed relative to it. The script
    // and its output have paths outside it, so they are not offered themselves.
    ASSERT_EQ(0, Shell("cd '" + directory + "' && bash '" + out + ".sh' >'" + out + "' 2>/dev/null"));
    std::string offered = ReadFile(out);
    // echo ends its line even when there is nothing to offer, so an empty answer is a single line
    // break.
    EXPECT_EQ(c.offered + "\n", offered);
  }
}

}  // namespace
}  // namespace quastor
