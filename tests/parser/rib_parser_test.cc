// The parser on hand-made input: every binary code, RIB's token rules,
// malformed requests, gzip input, hooks and handles.
#include "parser/rib_parser.h"

#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit: the address space of a child
#include <unistd.h>        // _exit, sysconf
#include <zlib.h>

#include <cstdio>
#include <cstdlib>  // malloc: the probe of the limit
#include <string>
#include <vector>

#include "parser/forwarding_context.h"  // ParameterLister
#include "symtab/declarations.h"        // Declaration: what Parameters() and Lookup() give
#include "tests/parser/parser_support.h"

namespace quastor {
namespace {

using test::Encoding;
using test::FromHex;
using test::Legible;
using test::ParseInto;

const std::string header = "##RenderMan RIB-Structure 1.0\nversion 3.03\n";

// The bytes of text, with each "<..>" group replaced by the hex bytes it holds.
std::string Bytes(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t end = text.find('>', i);
      bytes += FromHex(text.substr(i + 1, end - i - 1));
      i = end;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// A stream using every code of the binary encoding, and the ASCII it stands
// for, as the writer writes it.
TEST(BinaryInput, EveryCodeReadsAsItsAsciiTwin) {
  const std::string binary = Bytes(
      // 0314 defines requests, 0246 calls them.
      "<CC 01 9A>WorldBegin<A6 01>"
      "<CC 02 95>Sides<A6 02 80 02><A6 02 81 01 00><A6 02 82 01 00 00><A6 02 83 FF FF FF FE>"
      // Fixed point, 1 to 3 bytes after the point, 1 to 4 bytes in all.
      "Rotate<84 80 85 01 80 86 00 01 00 87 00 00 02 00>"
      "Rotate<88 05 89 40 00 8A 00 40 00 8B 00 02 00 00>"
      "Rotate<8C 80 8D 40 00 8E 40 00 00 8F 01 80 00 00>"
      // Strings: short, then lengths of 1 to 4 bytes; a float; float arrays
      // with lengths of 1 to 4 bytes.
      "Surface<A0 07>plastic<92>Ka<A4 3F 00 00 00>"
      "Surface<A1 00 05>matte<A2 00 00 02>Kd<C8 01 3F 40 00 00>"
      "Surface<A3 00 00 00 04>wood<92>Ks<C9 00 01 3F 80 00 00>"
      "Surface<94>wood<92>Ks<CA 00 00 01 3F 80 00 00>"
      "Surface<94>wood<92>Ks<CB 00 00 00 01 3F 80 00 00>"
      // Doubles and floats.
      "Translate<A5 3F F8 00 00 00 00 00 00 A5 C0 00 00 00 00 00 00 00 A4 3E 80 00 00>"
      // 0315 defines strings by a 1- or 2-byte number, 0317 uses them.
      "<CD 07 9A>pointlight<CE 01 02 99>intensity"
      "LightSource<CF 07 80 01 D0 01 02 A4 3F 00 00 00>"
      // Binary values inside an ASCII array, then plain ASCII.
      "Color[<80 01 A4 3F 00 00 00 80 00>]\n"
      "Sphere 1 -1 1 360\n");
  const std::string ascii = header +
                            "WorldBegin\n"
                            "Sides 2\nSides 256\nSides 65536\nSides -2\n"
                            "Rotate -0.5 1.5 1 2 \n"
                            "Rotate 7.62939e-05 0.25 0.25 2 \n"
                            "Rotate -7.62939e-06 0.000976562 0.25 1.5 \n"
                            "Surface \"plastic\" \"Ka\" [0.5]\n"
                            "Surface \"matte\" \"Kd\" [0.75]\n"
                            "Surface \"wood\" \"Ks\" [1]\n"
                            "Surface \"wood\" \"Ks\" [1]\n"
                            "Surface \"wood\" \"Ks\" [1]\n"
                            "Translate 1.5 -2 0.25 \n"
                            "LightSource \"pointlight\" 1 \"intensity\" [0.5]\n"
                            "Color [1 0.5 0]\n"
                            "Sphere 1 -1 1 360\n"
                            "\n";
  for (const std::string& input : {binary, ascii}) {
    test::Parsed parsed = ParseInto(input, Encoding::ascii);
    EXPECT_EQ("", parsed.messages);
    EXPECT_EQ(0, parsed.errors);
    EXPECT_EQ(Legible(ascii), Legible(parsed.rib));
  }
}

TEST(AsciiInput, TokenRules) {
  struct Case {
    const char* input;
    const char* written;  // after the header, before the final newline
  };
  const Case cases[] = {
      // Brackets and quotes end a token; a number ends where its syntax does.
      {"PointsPolygons[4][0 1 2 3]\"P\"[0 0 0 1 0 0 1 1 0 0 1 0]",
       "PointsPolygons[4 ] [0 1 2 3 ]  \"P\" [0 0 0 1 0 0 1 1 0 0 1 0]\n"},
      {"Translate 1 2 3\"x\"", ""},  // the string belongs to Translate: an error
      {"Translate +1 -.5 1e1 Translate 1.5E-1 .25 -0 Translate 5. 2e+2 -3E-2",
       "Translate 1 -0.5 10 \nTranslate 0.15 0.25 -0 \nTranslate 5 200 -0.03 \n"},
      {"Translate inf -inf nan Translate -nan 0 1 Exposure 1 2",
       "Translate inf -inf nan \nTranslate -nan 0 1 \nExposure 1 2\n"},
      {"Translate 0.1234567890123456789012 1e-50 3e38", "Translate 0.123457 0 3e+38 \n"},
      // Escapes; a backslash-newline joins the lines.
      {"Surface \"a\\tb\\\\c\\\"d\\101\\\ne\\r\\b\\f\\n\"",
       "Surface \"a\tb\\\\c\\\"dAe\r\b\f\\n\"\n"},
      // Comments, and a comment among a request's arguments after it.
      {"# hello\n##Shaders 1\nSurface \"s\" # inside\n\"Ka\" 1\nWorldBegin",
       "# hello\n##Shaders 1\nSurface \"s\" \"Ka\" [1]\n# inside\nWorldBegin\n"},
      // Scalars for parameters, integers for floats, an array of one for a
      // scalar argument.
      {"Surface \"s\" \"Ka\" 1 \"Kd\" [2] Sides [2] Format [640] 480 1",
       "Surface \"s\" \"Ka\" [1] \"Kd\" [2]\nSides 2\nFormat 640 480 1\n"},
      // A backslash before a line end of either kind joins the lines.
      {"Surface \"a\\\r\nb\\\rc\\\nd\"", "Surface \"abcd\"\n"},
      // A structure comment like the header, but not at the start, is kept.
      {"WorldBegin\n##RenderMan RIB-Structure 1.0 Entity\nWorldEnd",
       "WorldBegin\n##RenderMan RIB-Structure 1.0 Entity\nWorldEnd\n"},
      // The v step is the fourth argument: periodic cubic curves of six
      // vertices have two segments by the step of 3, so two widths.
      {"Basis \"b-spline\" 1 \"bezier\" 3 Curves \"cubic\" [6] \"periodic\" "
       "\"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0] \"width\" [0.1 0.2]",
       "Basis \"b-spline\" 1 \"bezier\" 3\nCurves \"cubic\"[6 ] \"periodic\"  "
       "\"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0] \"width\" [0.1 0.2]\n"},
      // Separate floats where the writer writes an array.
      {"Color 1 0 0 Bound -1 1 -1 1 -1 1", "Color [1 0 0]\nBound [-1 1 -1 1 -1 1]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    test::Parsed parsed = ParseInto(c.input, Encoding::ascii);
    bool failing = std::string(c.written).empty();
    EXPECT_EQ(failing ? 1 : 0, parsed.errors) << parsed.messages;
    EXPECT_EQ(Legible(header + c.written + "\n"), Legible(parsed.rib));
  }
}

// Each malformed request gets one message and is skipped; the next request
// is read as usual.
TEST(MalformedInput, OneMessageAndTheNextRequestGoesOn) {
  struct Case {
    std::string input;  // followed by "\nSphere 1 -1 1 360\n"
    std::string messages;
    int errors;
    const char* written;  // before the sphere
    bool last = false;    // the input ends with it: no sphere follows
    size_t requestLimit = 0;  // the parser's request size limit, 0: its default
  };
  // Many faults in one input: each counted, the first messagesShown
  // printed, then how many there were.
  std::string manyFaults, manyMessages;
  for (int i = 1; i <= 150; ++i) {
    manyFaults += "\x01\n";
    if (i <= RibParser::messagesShown) manyMessages += "in.rib:" + std::to_string(i) + ": bad byte 0x01\n";
  }
  manyMessages += "in.rib: 150 messages, only the first 100 shown\n";
  const std::string longName(300000, 'N');
  const Case cases[] = {
      // A bad byte after a whole request ends it and is reported on its own.
      {"WorldBegin \x01", "in.rib:1: bad byte 0x01\n", 1, "WorldBegin\n"},
      {"\x7F", "in.rib:1: bad byte 0x7F\n", 1, ""},
      // A string may hold raw newlines, so an open one runs to the end.
      {"Surface \"abc", "in.rib:1: Surface: unterminated string\n", 1, "", true},
      {"Color [1 0 0", "in.rib:1: Color: unterminated array\n", 1, ""},
      {"Color [1 [0] 0]", "in.rib:1: Color: an array inside an array\n", 1, ""},
      {"Color 1 0 0]", "in.rib:1: Color: \"]\" without \"[\"\n", 1, ""},
      {"Surface [\"a\" 1]", "in.rib:1: Surface: an array of both numbers and strings\n", 1, ""},
      {"Sphere \"a\" -1 1 360", "in.rib:1: Sphere: argument 1 must be a float, not a string\n", 1,
       ""},
      {"Translate 1 2",
       "in.rib:1: Translate: takes 3 arguments (a float, a float, a float), not 2\n", 1, ""},
      {"WorldBegin 1", "in.rib:1: WorldBegin: takes 0 arguments (none), not 1\n", 1, ""},
      {"Surface \"s\" \"Cs\" [1 0]", "in.rib:1: Surface: parameter \"Cs\" needs 3 values, not 2\n",
       1, ""},
      {"Surface \"s\" \"Ka\"",
       "in.rib:1: Surface: the parameter list ends with a token that has no values\n", 1, ""},
      {"Surface \"s\" 1 [1]",
       "in.rib:1: Surface: argument 2 must be a parameter token (a string), not an integer\n", 1,
       ""},
      {"Surface \"s\" \"foo\" [1] \"Ka\" 1",
       "in.rib:1: Surface: undeclared parameter \"foo\" left out\n", 1,
       "Surface \"s\" \"Ka\" [1]\n"},
      {"Display \"a\" \"b\" \"c\" \"origin\" [1.5 2]",
       "in.rib:1: Display: parameter \"origin\" takes integers, not a float array\n", 1, ""},
      {"Surface \"s\" \"texturename\" [1]",
       "in.rib:1: Surface: parameter \"texturename\" takes strings, not numbers\n", 1, ""},
      {"Surface \"a\\qb\"", "in.rib:1: Surface: unknown escape \\q\n", 1, ""},
      {"\n\nSurface \"a\\0b\"", "in.rib:3: Surface: escape \\0 in a string\n", 1, ""},
      {"Translate \xA4\x3F", "in.rib: byte 10: Translate: binary float cut short\n", 1, "", true},
      {"Surface \xCF\x05", "in.rib: byte 8: Surface: undefined string number 5\n", 1, ""},
      {"\xA6\x09", "in.rib: byte 0: undefined request code 9\n", 1, ""},
      {"Sides \xB0 2", "in.rib: byte 6: Sides: reserved binary code 0260\n", 1, ""},
      {"Sides \xFF 2", "in.rib: byte 6: Sides: reserved binary code 0377\n", 1, ""},
      {"Sides 1.5", "in.rib:1: Sides: argument 1 must be an integer, not a float\n", 1, ""},
      {"Translate - 1 2", "in.rib:1: Translate: bad number \"-\"\n", 1, ""},
      // Lengths far beyond the data: reported as cut short, nothing allocated
      // for them.
      {"Surface \xA3\xFF\xFF\xFF\xFF"
       "abc",
       "in.rib: byte 8: Surface: binary string cut short\n", 1, "", true},
      {"Bound \xCB\xFF\xFF\xFF\xFF\x3F\x80",
       "in.rib: byte 6: Bound: binary float array cut short\n", 1, "", true},
      {"\xCC\x01 WorldBegin", "in.rib: byte 0: request definition without a name string\n", 1,
       "WorldBegin\n"},
      {"Frob \"simplediffuse\" \"d\"", "in.rib:1: Frob: unknown request\n", 1, ""},
      {"Illuminate 9 1", "in.rib:1: Illuminate: no light source has the handle #9\n", 1, ""},
      {"ObjectInstance \"x\"", "in.rib:1: ObjectInstance: no object has the handle x\n", 1, ""},
      {"version 2.0", "in.rib:1: version: unsupported version 2 (this reads 3.x)\n", 1, ""},
      {"PixelFilter \"mitchell\" 2 2", "in.rib:1: PixelFilter: unknown filter \"mitchell\"\n", 1,
       ""},
      {"Basis \"bezier\" 3 [1 2] 3",
       "in.rib:1: Basis: argument 3 must be a basis (name or 16 floats), not an integer array\n", 1,
       ""},
      {"PointsPolygons [4] [0 1 2] \"P\" [0 0 0 1 0 0 1 1 0]",
       "in.rib:1: PointsPolygons: argument 2 needs 4 entries, not 3\n", 1, ""},
      {"PointsPolygons [-1] []",
       "in.rib:1: PointsPolygons: argument 1 holds a negative count (-1)\n", 1, ""},
      {"Polygon \"P\" [0 0 0 1 0]",
       "in.rib:1: Polygon: \"P\" holds 5 values, not a whole number of vertices\n", 1, ""},
      {"PatchMesh \"cubic\" 4 \"periodic\" 4 \"periodic\"",
       "in.rib:1: PatchMesh: unknown patch type \"cubic\"\n", 1, ""},
      {"Procedural \"Other\" [\"a\"] [0 1 0 1 0 1]",
       "in.rib:1: Procedural: unknown procedural \"Other\"\n", 1, ""},
      {"Procedural \"RunProgram\" [\"a\"] [0 1 0 1 0 1]",
       "in.rib:1: Procedural: argument 2 needs 2 entries, not 1\n", 1, ""},
      {"ErrorHandler \"loud\"", "in.rib:1: ErrorHandler: unknown error handler \"loud\"\n", 1, ""},
      {"1 2 3", "in.rib:1: value outside any request\n", 1, ""},
      // A run of bad bytes is one message; a stray token after a whole
      // request ends it and is reported on its own.
      {"\x01\x02\x7F\x03 WorldBegin", "in.rib:1: 4 bad bytes in a row, the first 0x01\n", 1,
       "WorldBegin\n"},
      {std::string(10000, '\0'), "in.rib:1: 10000 bad bytes in a row, the first 0x00\n", 1, ""},
      {"WorldBegin \xA6\x05 WorldEnd", "in.rib: byte 11: undefined request code 5\n", 1,
       "WorldBegin\nWorldEnd\n"},
      {manyFaults, manyMessages, 150, ""},
      // Input text in a message is escaped: no line of its own.
      {"ObjectInstance \"x\nin.rib:9: Sphere: forged\x1B[2J\"",
       "in.rib:1: ObjectInstance: no object has the handle x\\nin.rib:9: Sphere: forged\\x1B[2J\n",
       1, ""},
      // Request names defined in binary must be names.
      {"\xCC\x05\x9A" "a\nWorldEnd\xA6\x05",
       "in.rib: byte 0: request code 5 defined as \"a\\nWorldEnd\", which is no request name\n"
       "in.rib: byte 13: undefined request code 5\n",
       2, ""},
      {"\xCC\x05\x98Sphere 1\xA6\x05 -1 1 360",
       "in.rib: byte 0: request code 5 defined as \"Sphere 1\", which is no request name\n"
       "in.rib: byte 11: undefined request code 5\n"
       "in.rib:1: value outside any request\n",
       3, ""},
      {"\xCC\x05\x90\xA6\x05",
       "in.rib: byte 0: request code 5 defined as \"\", which is no request name\n"
       "in.rib: byte 3: undefined request code 5\n",
       2, ""},
      {"\xCC\x05\x92" "12\xCC\x06\x93\"x\"\xA6\x06",
       "in.rib: byte 0: request code 5 defined as \"12\", which is no request name\n"
       "in.rib: byte 5: request code 6 defined as \"\\\"x\\\"\", which is no request name\n"
       "in.rib: byte 11: undefined request code 6\n",
       3, ""},
      // A NUL in a binary string, as in an ASCII one.
      {std::string("Surface \x94pl\0s", 13), "in.rib: byte 8: Surface: NUL byte in a string\n", 1, ""},
      {"Surface \"a\\400\"", "in.rib:1: Surface: escape \\400 beyond a byte\n", 1, ""},
      // Lines end at CR, LF or CRLF; once an LF was met, at LF only.
      {"\r\rSides 1.5", "in.rib:3: Sides: argument 1 must be an integer, not a float\n", 1, ""},
      {"\r\n\r\nSides 1.5", "in.rib:3: Sides: argument 1 must be an integer, not a float\n", 1,
       ""},
      {"Surface \"a\r\nb\rc\"\r\nSides 1.5",
       "in.rib:3: Sides: argument 1 must be an integer, not a float\n", 1,
       "Surface \"a\r\\nb\rc\"\n"},
      {"# note\rSides 1.5", "in.rib:2: Sides: argument 1 must be an integer, not a float\n", 1,
       "# note\n"},
      {"\n# a\rb\r\nSides 1.5", "in.rib:3: Sides: argument 1 must be an integer, not a float\n",
       1, "# a\rb\r\n"},
      {"Points \"P\" [0 0 0\n1 1 1\n2 2 2]\nSides 1.5",
       "in.rib:4: Sides: argument 1 must be an integer, not a float\n", 1,
       "Points  \"P\" [0 0 0 1 1 1 2 2 2]\n"},
      // A name longer than half the reader's window is read whole.
      {longName, "in.rib:1: " + longName + ": unknown request\n", 1, ""},
      // A declaration of no values reads none: said, not dropped in silence.
      {"Surface \"s\" \"Ka\" [0.5] \"uniform integer[0] z\" [1.5 2]",
       "in.rib:1: Surface: parameter \"uniform integer[0] z\" is declared with no values; its 2 "
       "values are left out\n",
       1, "Surface \"s\" \"Ka\" [0.5] \"uniform integer[0] z\" []\n"},
      {"Declare \"k\" \"float[]\" Surface \"s\" \"k\" [1]",
       "in.rib:1: Surface: parameter \"k\" is declared with no values; its 1 value is left out\n",
       1, "Declare \"k\" \"float[]\"\nSurface \"s\" \"k\" []\n"},
      // Beyond the request size limit: reported and passed over, nothing
      // of it kept, and the next request read as usual.
      {"Surface \"" + std::string(200, 'a') + "\"",
       "in.rib:1: Surface: a string beyond the size limit of one request\n", 1, "",
       false, 100},
      {"Translate 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
       "in.rib:1: Translate: holds more than 100 bytes, the limit of one request: passed over\n", 1,
       "", false, 100},
      {"Color [" + [] { std::string t; for (int i = 0; i < 100; ++i) t += "1 "; return t; }() + "]",
       "in.rib:1: Color: holds more than 100 bytes, the limit of one request: passed over\n", 1, "",
       false, 100},
      {"Color \xC8\x40" + std::string(256, '\x3F'),
       "in.rib:1: Color: holds more than 100 bytes, the limit of one request: passed over\n", 1, "",
       false, 100},
      // Letters right after a number make one bad token, not a number and a
      // request.
      {"Sides 0x10", "in.rib:1: Sides: bad number \"0x10\"\n", 1, ""},
      {"Sides 1e", "in.rib:1: Sides: bad number \"1e\"\n", 1, ""},
      {"Translate 1 2 3Sphere 1 -1 1 360", "in.rib:1: Translate: bad number \"3Sphere\"\n", 1, ""},
      {"Color [1 2x 3]", "in.rib:1: Color: bad number \"2x\"\n", 1, ""},
      {"Color [1 2 3] Translate 1e300 0 0",
       "in.rib:1: Translate: number 1e300 beyond the range of a float\n", 1, "Color [1 2 3]\n"},
      {"Color [1 -1e39 3]", "in.rib:1: Color: number -1e39 beyond the range of a float\n", 1, ""},
      {"Translate \xA5\x7F\xEF\xFF\xFF\xFF\xFF\xFF\xFF 0 0",
       "in.rib: byte 10: Translate: double 1.79769e+308 beyond the range of a float\n", 1, ""},
      {"Sides 1 Sides \"a\" Sides",
       "in.rib:1: Sides: argument 1 must be an integer, not a string\n"
       "in.rib:1: Sides: takes 1 argument (an integer), not 0\n",
       2, "Sides 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Legible(c.input));
    const std::string sphere = c.last ? "" : "\nSphere 1 -1 1 360\n";
    test::Parsed parsed = ParseInto(c.input + sphere, Encoding::ascii, [&c](RibParser& parser) {
      if (c.requestLimit != 0) parser.SetRequestSizeLimit(c.requestLimit);
    });
    EXPECT_EQ(c.messages, parsed.messages);
    EXPECT_EQ(c.errors, parsed.errors);
    EXPECT_EQ(Legible(header + c.written + (c.last ? "" : "Sphere 1 -1 1 360\n") + "\n"),
              Legible(parsed.rib));
  }
}

// The number of bytes this process's address space takes now.
size_t AddressSpaceInUse() {
  unsigned long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) std::abort();
  std::fclose(statm);
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// In a child process: parses each input into a writer, its messages on
// standard error, with the address space limited to headroom above what the
// child holds; first makes sure that the limit bites, that an allocation of
// probe bytes fails. Exits with the number of errors found.
void ParseShortOfMemory(const std::vector<std::string>& inputs, size_t headroom, size_t probe) {
  RibWriter writer(test::TemporaryPath("short-of-memory.rib").c_str(), RI_NULL);
  RibParser parser(writer);
  rlimit limit{AddressSpaceInUse() + headroom, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
  // Through a volatile, so that the compiler cannot drop the unused
  // allocation and take it as granted.
  void* volatile room = std::malloc(probe);
  if (room != nullptr) _exit(101);
  int errors = 0;
  for (const std::string& input : inputs)
    errors += parser.ParseBuffer(input.data(), input.size(), "in.rib");
  _exit(errors);
}

// A length field alone allocates nothing: with 64 MiB left to the address
// space, strings and float arrays whose lengths say 4 GiB, 16 GiB and
// 256 MiB, with far less data after them, are read as far as the data goes
// and reported as cut short.
TEST(MalformedInputDeathTest, LengthFieldsAloneAllocateNothing) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr size_t headroom = 64 << 20, probe = 256 << 20;
  const std::string someFloats(1 << 20, '\x3F');
  const std::vector<std::string> inputs = {
      "Surface " + Bytes("<A3 FF FF FF FF>") + std::string(1 << 20, 'a'),
      "Bound " + Bytes("<CB FF FF FF FF>") + someFloats,
      "Bound " + Bytes("<CB 04 00 00 00>") + someFloats,
      "Surface " + Bytes("<CE 00 01 A3 10 00 00 00>") + std::string(1 << 20, 'b'),
  };

  EXPECT_EXIT(ParseShortOfMemory(inputs, headroom, probe), testing::ExitedWithCode(4),
              testing::Eq("in.rib: byte 8: Surface: binary string cut short\n"
                          "in.rib: byte 6: Bound: binary float array cut short\n"
                          "in.rib: byte 6: Bound: binary float array cut short\n"
                          "in.rib: byte 8: Surface: binary string cut short\n"));
}

// Memory that runs out while a request is read is reported as an error of
// that request, and the parser returns: nothing throws out of it, and the
// next input is read as usual.
TEST(MalformedInputDeathTest, RunningOutOfMemoryIsAnErrorNotAThrow) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr size_t headroom = 64 << 20, probe = 256 << 20;
  const std::vector<std::string> inputs = {
      "WorldBegin\nSurface \"" + std::string(size_t{160} << 20, 'a') + "\"\nWorldEnd\n",
      "Sphere 1 -1 1 360\n",
  };
  EXPECT_EXIT(
      ParseShortOfMemory(inputs, headroom, probe), testing::ExitedWithCode(1),
      testing::Eq("in.rib:2: Surface: out of memory: the rest of the input is not read\n"));
}

std::string Gzip(const std::string& bytes) {
  z_stream stream = {};
  deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A mesh large enough to cross the reader's chunks many times.
std::string LargeScene(Encoding encoding) {
  return test::WriteWith(
      [](RibWriter& w) {
        std::vector<RtInt> nverts(40000, 4), verts;
        std::vector<RtFloat> points;
        for (RtInt i = 0; i < 40000; ++i) {
          for (RtInt k = 0; k < 4; ++k) verts.push_back(i + k);
        }
        for (int i = 0; i < 3 * 40004; ++i) points.push_back(static_cast<RtFloat>(i % 1000) / 8);
        w.ArchiveRecord("comment", "a large mesh");
        RtPointer values[1] = {points.data()};
        RtToken tokens[1] = {"P"};
        w.PointsPolygonsV(40000, nverts.data(), verts.data(), 1, tokens, values);
        w.Sphere(1, -1, 1, 360, RI_NULL);
      },
      encoding);
}

TEST(CompressedInput, GzipByItsMagicBytes) {
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    std::string plain = LargeScene(encoding);
    std::string compressed = Gzip(plain);
    ASSERT_LT(compressed.size(), plain.size());
    test::Parsed parsed = ParseInto(compressed, encoding);
    EXPECT_EQ("", parsed.messages);
    EXPECT_TRUE(plain == parsed.rib);
    // Two members one after the other read as one stream.
    std::string twice = Gzip("WorldBegin\n") + Gzip("WorldEnd\n");
    EXPECT_EQ(header + "WorldBegin\nWorldEnd\n\n", ParseInto(twice, Encoding::ascii).rib);
  }
  std::string cut = Gzip("WorldBegin\nWorldEnd\n");
  cut.resize(cut.size() - 6);
  test::Parsed parsed = ParseInto(cut, Encoding::ascii);
  EXPECT_EQ(1, parsed.errors);
  EXPECT_EQ(header + "WorldBegin\nWorldEnd\n\n", parsed.rib);
  EXPECT_EQ("in.rib:3: gzip data cut short\n", parsed.messages);
}

// The gzip data of bytes, flushed but never finished: a stream cut right
// after bytes, with no end of the member.
std::string GzipCut(const std::string& bytes) {
  z_stream stream = {};
  deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_OK, deflate(&stream, Z_SYNC_FLUSH));
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Zero padding after a member is no error, as for gzip; a cut stream hands
// on no token that reached the cut, and no request that such a token ends.
TEST(CompressedInput, PaddingAndCutStreams) {
  struct Case {
    std::string input;
    std::string messages;
    int errors;
    std::string written;  // after the header, before the final newline
  };
  const Case cases[] = {
      {Gzip("WorldBegin\n") + std::string(4096, '\0'), "", 0, "WorldBegin\n"},
      {Gzip("WorldBegin\n") + std::string(7, '\0') + Gzip("WorldEnd\n") + std::string(1, '\0'),
       "", 0, "WorldBegin\nWorldEnd\n"},
      {GzipCut("WorldBegin\nTranslat"),
       "in.rib:2: cut short where the input failed\nin.rib:2: gzip data cut short\n", 2,
       "WorldBegin\n"},
      {GzipCut("WorldBegin\nSphere 1 -1 1 36"),
       "in.rib:2: Sphere: cut short where the input failed\nin.rib:2: gzip data cut short\n", 2,
       "WorldBegin\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Legible(c.written));
    test::Parsed parsed = ParseInto(c.input, Encoding::ascii);
    EXPECT_EQ(c.messages, parsed.messages);
    EXPECT_EQ(c.errors, parsed.errors);
    EXPECT_EQ(header + c.written + "\n", parsed.rib);
  }
}

TEST(StreamInput, FilesAndStreamsReadInChunks) {
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    std::string plain = LargeScene(encoding);
    std::string path = test::TemporaryPath("large.rib");
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(plain.data(), 1, plain.size(), file);
    std::fclose(file);
    std::string out = test::TemporaryPath("large_out.rib");
    {
      RtInt binary = encoding == Encoding::binary;
      RibWriter writer(out.c_str(), "binary", &binary, RI_NULL);
      RibParser parser(writer);
      EXPECT_EQ(0, parser.ParseFile(path.c_str()));
      FILE* again = std::fopen(path.c_str(), "rb");
      EXPECT_EQ(0, parser.ParseStream(again, "again"));
      std::fclose(again);
      EXPECT_EQ(0, parser.ErrorCount());
    }
    std::string body = plain.substr(header.size(), plain.size() - header.size() - 1);
    EXPECT_TRUE(header + body + body + "\n" == test::ReadFile(out));
  }
  RibWriter writer(test::TemporaryPath("none.rib").c_str(), RI_NULL);
  RibParser parser(writer);
  FILE* messages = std::tmpfile();
  parser.SetErrorStream(messages);
  EXPECT_EQ(1, parser.ParseFile("/nonexistent/x.rib"));
  EXPECT_EQ(1, parser.ErrorCount());
  std::rewind(messages);
  char line[200] = {};
  ASSERT_NE(nullptr, std::fgets(line, sizeof line, messages));
  EXPECT_STREQ("/nonexistent/x.rib: cannot open: No such file or directory\n", line);
  std::fclose(messages);
}

TEST(Hooks, UnknownRequestsVersionAndComments) {
  std::vector<std::string> seen;
  auto setup = [&](RibParser& parser) {
    parser.SetUnknownRequestHook([&parser, &seen](const RawRequest& raw) {
      RibLocation where = parser.Location();
      std::string text =
          raw.name + "@" + std::to_string(where.line) + "/" + std::to_string(where.offset) + ":";
      for (const RibValue& v : raw.arguments) {
        text += " " + std::to_string(static_cast<int>(v.kind)) + "(";
        for (RtInt i : v.ints) text += std::to_string(i) + ",";
        for (RtFloat f : v.floats) text += std::to_string(f) + ",";
        for (const char* s : v.strings) text += std::string(s) + ",";
        text += ")";
      }
      seen.push_back(text);
    });
    parser.SetCommentHook([&seen](const char* type, const char* text) {
      seen.push_back(std::string(type) + ": " + text);
    });
  };
  test::Parsed parsed = ParseInto(
      "##RenderMan RIB-Structure 1.0\nversion 3.04\n# note\n"
      "Frob \"simplediffuse\" \"d\" \"color diffuseColor\" [1 0.5 0] \"int n\" [1 2] 3 1.5 "
      "[\"a\" \"b\"] []\nTexture" +
          Bytes("\n<CC 05 94>Frob<A6 05 90>"),
      Encoding::ascii, setup);
  EXPECT_EQ("", parsed.messages);
  EXPECT_EQ(header + "\n", parsed.rib);
  const std::vector<std::string> expected = {
      "structure: RenderMan RIB-Structure 1.0",
      "version@2/30: 1(3.040000,)",
      "comment: note",
      "Frob@4/50: 2(simplediffuse,) 2(d,) 2(color diffuseColor,) 4(1.000000,0.500000,0.000000,) "
      "2(int n,) 3(1,2,) 0(3,) 1(1.500000,) 5(a,b,) 3()",
      "Texture@5/139:",
      "Frob@0/154: 2(,)",
  };
  EXPECT_EQ(expected, seen);
}

TEST(Handles, StreamNumbersAndNamesMapToTheContextsHandles) {
  test::Parsed parsed = ParseInto(
      "LightSource \"a\" 7 LightSource \"b\" \"key\" AreaLightSource \"c\" 3\n"
      "Illuminate \"key\" 1 Illuminate 7 0 Illuminate 3 1\n"
      "ObjectBegin 5 ObjectEnd ObjectBegin \"obj\" ObjectEnd ObjectInstance \"obj\" "
      "ObjectInstance 5\n"
      "LightSource \"d\" 7 Illuminate 7 1\n"
      "Light \"rect_light\" [\"sun\"] Illuminate \"sun\" 0\n",
      Encoding::ascii);
  EXPECT_EQ("", parsed.messages);
  // The handles are written as the stream gave them, a reused number too, so
  // a renderer that replaces a light on a reused handle sees the same scene.
  EXPECT_EQ(header +
                "LightSource \"a\" 7\nLightSource \"b\" \"key\"\nAreaLightSource \"c\" 3\n"
                "Illuminate \"key\" 1\nIlluminate 7 0\nIlluminate 3 1\n"
                "ObjectBegin 5\nObjectEnd\nObjectBegin \"obj\"\nObjectEnd\nObjectInstance \"obj\"\n"
                "ObjectInstance 5\n"
                "LightSource \"d\" 7\nIlluminate 7 1\n"
                "Light \"rect_light\" \"sun\"\nIlluminate \"sun\" 0\n\n",
            parsed.rib);
}

// The handle each LightSource, AreaLightSource and ObjectBegin gives in the
// stream, as its operation sees it; none for any other request.
class HandleLister : public ForwardingContext {
 public:
  explicit HandleLister(RenderContext& target) : ForwardingContext(target) {}
  RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    seen += "LightSource=" + parser->StreamHandle() + " ";
    return ForwardingContext::LightSourceV(name, n, tokens, values);
  }
  RtLightHandle AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                 RtPointer values[]) override {
    seen += "AreaLightSource=" + parser->StreamHandle() + " ";
    return ForwardingContext::AreaLightSourceV(name, n, tokens, values);
  }
  RtObjectHandle ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) override {
    seen += "ObjectBegin=" + parser->StreamHandle() + " ";
    return ForwardingContext::ObjectBeginV(n, tokens, values);
  }
  RtVoid Illuminate(RtLightHandle light, RtBoolean onoff) override {
    seen += "Illuminate=" + parser->StreamHandle() + " ";
    ForwardingContext::Illuminate(light, onoff);
  }
  const RibParser* parser = nullptr;
  std::string seen;
};

TEST(Handles, TheStreamsHandleOfTheRequestBeingHandled) {
  RibWriter writer(test::TemporaryPath("handles.rib").c_str(), RI_NULL);
  HandleLister lister(writer);
  RibParser parser(lister);
  lister.parser = &parser;
  const std::string input =
      "LightSource \"a\" 7 AreaLightSource \"b\" \"key\" Illuminate 7 1\n"
      "ObjectBegin 5 ObjectEnd ObjectBegin \"obj\" ObjectEnd\n";
  EXPECT_EQ(0, parser.ParseBuffer(input.data(), input.size(), "in.rib"));
  EXPECT_EQ("LightSource=#7 AreaLightSource=key Illuminate= ObjectBegin=#5 ObjectBegin=obj ",
            lister.seen);
  EXPECT_EQ("", parser.StreamHandle()) << "outside a request";
}

// With a message hook, each diagnostic reaches it as its place and its
// text, instead of the error stream, and still counts.
TEST(Hooks, MessagesReachTheMessageHook) {
  RibWriter writer(test::TemporaryPath("messages.rib").c_str(), RI_NULL);
  RibParser parser(writer);
  std::string seen;
  parser.SetMessageHook([&](const std::string& where, const std::string& text) {
    seen += where + "|" + text + "\n";
  });
  const std::string ascii = "Sphere 1 -1\n1\nSurface \"plastic\" \"Kx\" [1]\n";
  EXPECT_EQ(2, parser.ParseBuffer(ascii.data(), ascii.size(), "in.rib"));
  // A binary string with no request before it.
  const std::string binary = "\x97Polygon";
  EXPECT_EQ(1, parser.ParseBuffer(binary.data(), binary.size(), "bin.rib"));
  EXPECT_EQ(1, parser.ParseFile("/nonexistent/scene.rib"));
  EXPECT_EQ(
      "in.rib:1|Sphere: takes 4 arguments and a parameter list (a float, a float, a float, a "
      "float), not 3\n"
      "in.rib:3|Surface: undeclared parameter \"Kx\" left out\n"
      "bin.rib: byte 0|value outside any request\n"
      "/nonexistent/scene.rib|cannot open: No such file or directory\n",
      seen);
  EXPECT_EQ(4, parser.ErrorCount());
}

// Thousands of handles, by number and by name, the empty name among
// them, each redefined once: every one still maps to the context's latest.
TEST(Handles, ManyHandlesKeepTheirLatestDefinition) {
  std::string input, expected = header;
  const int count = 3000;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < count; ++i) {
      input += "LightSource \"l\" " + std::to_string(i) + " LightSource \"l\" \"n" +
               std::to_string(i) + "\"\n";
    }
  }
  input += "LightSource \"l\" \"\"\n";
  for (int i = 0; i < count; ++i) {
    input += "Illuminate " + std::to_string(i) + " 1 Illuminate \"n" + std::to_string(i) + "\" 0\n";
  }
  input += "Illuminate \"\" 1\n";
  // The handles are written as the stream gave them; every Illuminate finds
  // its light, the empty name's too.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < count; ++i) {
      expected += "LightSource \"l\" " + std::to_string(i) + "\nLightSource \"l\" \"n" +
                  std::to_string(i) + "\"\n";
    }
  }
  expected += "LightSource \"l\" \"\"\n";
  for (int i = 0; i < count; ++i) {
    expected += "Illuminate " + std::to_string(i) + " 1\nIlluminate \"n" + std::to_string(i) + "\" 0\n";
  }
  expected += "Illuminate \"\" 1\n\n";
  test::Parsed parsed = ParseInto(input, Encoding::ascii);
  EXPECT_EQ("", parsed.messages);
  EXPECT_EQ(expected, parsed.rib);
}

// Lists are typed by the stream's declarations, inline ones included, and
// counted by the primitive's class counts.
TEST(Declarations, TypeAndCountEveryList) {
  test::Parsed parsed = ParseInto(
      "Declare \"Kx\" \"uniform float[2]\"\n"
      "Surface \"s\" \"Kx\" [1 2]\n"
      "Declare \"Kx\" \"varying color\"\n"
      "Patch \"bilinear\" \"Kx\" [1 2 3 4 5 6 7 8 9 10 11 12]\n"
      "Patch \"bilinear\" \"Kx\" [1 2 3]\n"
      "Surface \"s\" \"uniform integer[2] count\" [3 4] \"string[2] names\" [\"a\" \"b\"]\n"
      "Basis \"bezier\" 1 \"bezier\" 1\n"
      "Curves \"cubic\" [7] \"nonperiodic\" \"varying float w\" [1 2 3 4 5] \"uniform float u\" "
      "[9]\n"
      "Curves \"cubic\" [7] \"nonperiodic\" \"varying float w\" [1 2 3 4]\n",
      Encoding::ascii);
  EXPECT_EQ(
      "in.rib:5: Patch: parameter \"Kx\" needs 12 values, not 3\n"
      "in.rib:9: Curves: parameter \"varying float w\" needs 5 values, not 4\n",
      parsed.messages);
  EXPECT_EQ(2, parsed.errors);
  EXPECT_EQ(header +
                "Declare \"Kx\" \"uniform float[2]\"\n"
                "Surface \"s\" \"Kx\" [1 2]\n"
                "Declare \"Kx\" \"varying color\"\n"
                "Patch \"bilinear\" \"Kx\" [1 2 3 4 5 6 7 8 9 10 11 12]\n"
                "Surface \"s\" \"uniform integer[2] count\" [3 4 ] \"string[2] names\" "
                "[\"a\" \"b\"]\n"
                "Basis \"bezier\" 1 \"bezier\" 1\n"
                "Curves \"cubic\"[7 ] \"nonperiodic\"  \"varying float w\" [1 2 3 4 5] "
                "\"uniform float u\" [9]\n\n",
            parsed.rib);
}

// Polygon and Points have no vertex count of their own: "P" or "Pw" gives
// it, by the values of one element as declared now, and only while its
// class follows the vertices.
TEST(Declarations, PolygonAndPointsCountVerticesByTheDeclarationOfP) {
  test::Parsed parsed = ParseInto(
      "Declare \"P\" \"vertex float[2]\"\n"
      "Polygon \"P\" [1 2 3 4] \"Cs\" [1 0 0 0 1 0]\n"
      "Points \"P\" [1 2 3 4 5 6]\n"
      "Declare \"P\" \"uniform point\"\n"
      "Polygon \"P\" [1 2 3]\n"
      "Polygon \"P\" [1 2 3] \"Pw\" [1 2 3 4 5 6 7 8]\n",
      Encoding::ascii);
  EXPECT_EQ("in.rib:5: Polygon: needs \"P\" or \"Pw\" to count its vertices\n", parsed.messages);
  EXPECT_EQ(1, parsed.errors);
  EXPECT_EQ(header +
                "Declare \"P\" \"vertex float[2]\"\n"
                "Polygon \"P\" [1 2 3 4] \"Cs\" [1 0 0 0 1 0]\n"
                "Points  \"P\" [1 2 3 4 5 6]\n"
                "Declare \"P\" \"uniform point\"\n"
                "Polygon \"P\" [1 2 3] \"Pw\" [1 2 3 4 5 6 7 8]\n\n",
            parsed.rib);
}

// A declaration text the writer refuses (no type, or an unknown word where
// the type belongs) is reported where the stream gives it and declares
// nothing: the token keeps its earlier declaration, or stays undeclared.
TEST(Declarations, RefusedTextsAreReportedAndDeclareNothing) {
  test::Parsed parsed = ParseInto(
      "Declare \"Kz\" \"uniform float\"\n"
      "Declare \"Kz\" \"uniform flaot\"\n"
      "Declare \"Kw\" \"varying\"\n"
      "Surface \"s\" \"Kz\" 1 \"Kw\" 2 \"varying flaot Ka\" 3 \"uniform Kb\" 4\n",
      Encoding::ascii);
  EXPECT_EQ(
      "in.rib:2: Declare: \"Kz\" \"uniform flaot\": unknown word \"flaot\"\n"
      "in.rib:3: Declare: \"Kw\" \"varying\": no type\n"
      "in.rib:4: Surface: undeclared parameter \"Kw\" left out\n"
      "in.rib:4: Surface: inline declaration \"varying flaot Ka\": unknown word \"flaot\"; "
      "parameter left out\n"
      "in.rib:4: Surface: inline declaration \"uniform Kb\": unknown word \"Kb\"; parameter "
      "left out\n",
      parsed.messages);
  EXPECT_EQ(5, parsed.errors);
  EXPECT_EQ(header +
                "Declare \"Kz\" \"uniform float\"\n"
                "Surface \"s\" \"Kz\" [1]\n\n",
            parsed.rib);
}

// A context that lists, in each operation it is shown, the parameters the
// parser read for the request: "token=declared name/values", "?" for an
// undeclared one.
class ParameterLister : public ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  const RibParser* parser = nullptr;
  std::string seen;

  RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    List("Surface", n);
    ForwardingContext::SurfaceV(name, n, tokens, values);
  }
  RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override {
    List("Points", n);
    ForwardingContext::PointsV(npoints, n, tokens, values);
  }
  RtVoid SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]) override {
    List("Sphere", n);
    ForwardingContext::SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
  }
  RtVoid WorldBegin() override {
    List("WorldBegin", 0);
    ForwardingContext::WorldBegin();
  }

 private:
  void List(const char* request, RtInt handed) {
    seen += std::string(request) + " (" + std::to_string(handed) + " handed on):";
    for (const RibParameter& parameter : parser->Parameters()) {
      const Declaration* looked = parser->Lookup(parameter.token);
      EXPECT_EQ(looked, parameter.declaration) << parameter.token;
      seen += std::string(" ") + parameter.token + "=" +
              (parameter.declaration != nullptr ? parameter.declaration->token : "?") + "/" +
              std::to_string(parameter.values);
    }
    seen += "\n";
  }
};

// Inside a context operation the parser shows the request's parameter list
// as the stream gave it: every token in order, undeclared ones too, each
// with its declaration and the values after it, which may be more than the
// context is handed; a bare token of a type without values has none. A
// request without a list shows none, whatever came before it.
TEST(Parameters, TheRequestsListAsTheStreamGaveIt) {
  RibWriter writer(test::TemporaryPath("parameters.rib").c_str(), RI_NULL);
  ParameterLister lister(writer);
  RibParser parser(lister);
  lister.parser = &parser;
  parser.SetErrorStream(nullptr);
  const std::string input =
      "Surface \"plastic\" \"Kd\" [0.5 0.6] \"Kq\" 1 \"string texturename\" [\"a\" \"b\"]\n"
      "Points \"P\" [0 0 0 1 1 1] \"mpoint m\" \"width\" [1 2 3] \"constant string s\" \"x\"\n"
      "WorldBegin\n"
      "Sphere 1 -1 1 360\n"
      "Declare \"Kq\" \"uniform float[2]\"\n"
      "Surface \"plastic\" \"Kq\" [] \"Kd\" [1]\n";
  EXPECT_EQ(2, parser.ParseBuffer(input.data(), input.size(), "in.rib"));
  EXPECT_EQ(
      "Surface (2 handed on): Kd=Kd/2 Kq=?/1 string texturename=texturename/2\n"
      "Points (4 handed on): P=P/6 mpoint m=m/0 width=width/3 constant string s=s/1\n"
      "WorldBegin (0 handed on):\n"
      "Sphere (0 handed on):\n",
      lister.seen);
  EXPECT_EQ(nullptr, parser.Lookup("Kz"));
  EXPECT_EQ(nullptr, parser.Lookup("varying flaot Kz"));
  ASSERT_NE(nullptr, parser.Lookup("Kq"));
  EXPECT_EQ(2, parser.Lookup("Kq")->count);
  EXPECT_TRUE(parser.Parameters().empty()) << "outside a request";
}

// Each parser types lists by a table of its own, as each writer writes by
// its own: two parsers alive at once give one token different declarations,
// and neither sees the other's.
TEST(Declarations, EachParserHasItsOwnTable) {
  std::string pathA = test::TemporaryPath("own-table-a.rib");
  std::string pathB = test::TemporaryPath("own-table-b.rib");
  FILE* messages = std::tmpfile();
  int errorsA = 0, errorsB = 0;
  {
    RibWriter writerA(pathA.c_str(), RI_NULL);
    RibWriter writerB(pathB.c_str(), RI_NULL);
    RibParser a(writerA);
    RibParser b(writerB);
    a.SetErrorStream(messages);
    b.SetErrorStream(messages);
    const std::string declareA = "Declare \"Kq\" \"uniform float[2]\"\n";
    const std::string declareB = "Declare \"Kq\" \"uniform string\"\n";
    const std::string useA = "Surface \"s\" \"Kq\" [1 2]\n";
    const std::string useB = "Surface \"s\" \"Kq\" \"x\"\n";
    const std::string declared = "Surface \"s\" \"Kd\" 0.5 \"Kp\" 1\n";
    errorsA += a.ParseBuffer(declareA.data(), declareA.size(), "a.rib");
    errorsB += b.ParseBuffer(useA.data(), useA.size(), "b.rib");
    errorsB += b.ParseBuffer(declareB.data(), declareB.size(), "b.rib");
    errorsA += a.ParseBuffer(useA.data(), useA.size(), "a.rib");
    errorsB += b.ParseBuffer(useB.data(), useB.size(), "b.rib");
    errorsA += a.ParseBuffer(declared.data(), declared.size(), "a.rib");
  }
  std::rewind(messages);
  std::string printed;
  int c;
  while ((c = std::fgetc(messages)) != EOF) printed += static_cast<char>(c);
  std::fclose(messages);
  EXPECT_EQ(
      "b.rib:1: Surface: undeclared parameter \"Kq\" left out\n"
      "a.rib:1: Surface: undeclared parameter \"Kp\" left out\n",
      printed);
  EXPECT_EQ(1, errorsA);
  EXPECT_EQ(1, errorsB);
  EXPECT_EQ(header +
                "Declare \"Kq\" \"uniform float[2]\"\n"
                "Surface \"s\" \"Kq\" [1 2]\n"
                "Surface \"s\" \"Kd\" [0.5]\n\n",
            test::ReadFile(pathA));
  EXPECT_EQ(header +
                "Surface \"s\"\n"
                "Declare \"Kq\" \"uniform string\"\n"
                "Surface \"s\" \"Kq\" [\"x\"]\n\n",
            test::ReadFile(pathB));
}

}  // namespace
}  // namespace quastor
