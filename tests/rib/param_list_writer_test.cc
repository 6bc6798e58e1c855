#include <gtest/gtest.h>
#include <sys/mman.h>  // mmap, mprotect: a page that cannot be read
#include <unistd.h>    // sysconf: the page size

#include <cstdint>
#include <cstdio>   // snprintf: the reference numbers
#include <cstring>
#include <string>
#include <vector>

#include "symtab/declarations.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::Encoding;
using test::FromHex;
using test::Legible;
using test::ribHeader;

// Enough distinct values for the longest list below.
struct Values {
  RtFloat floats[128];
  RtInt ints[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RtString strings[4] = {"a", "b", "c", "d"};
  Values() {
    for (int i = 0; i < 128; ++i) floats[i] = static_cast<RtFloat>(i);
  }
};

std::string Floats(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(i);
  return text + "]";
}

// How many values each type and class gets: elements = declared length,
// times the class count on primitives; values = elements times the type's
// values per element.
TEST(WriteParamList, ValueCountsForEveryTypeAndClass) {
  Values v;
  struct Case {
    const char* token;     // inline declaration and name
    std::string shader;    // WriteParamList
    std::string geometry;  // WriteGeometryParamList with vertex 5, varying 4, uniform 2
  };
  const Case cases[] = {
      {"uniform float f1", Floats(1), Floats(2)},
      {"uniform float[2] f2", Floats(2), Floats(4)},
      {"constant point p1", Floats(3), Floats(3)},
      {"varying color c1", Floats(3), Floats(12)},
      {"vertex vector v1", Floats(3), Floats(15)},
      {"vertex normal n1", Floats(3), Floats(15)},
      {"vertex hpoint h1", Floats(4), Floats(20)},
      {"uniform matrix m1", Floats(16), Floats(32)},
      {"constant matrix[2] m2", Floats(32), Floats(32)},
      {"varying integer i1", "[1 ]", "[1 2 3 4 ]"},
      {"uniform int[3] i3", "[1 2 3 ]", "[1 2 3 4 5 6 ]"},
      {"constant string s1", "[\"a\"]", "[\"a\"]"},
      {"uniform string[2] s2", "[\"a\" \"b\"]", "[\"a\" \"b\" \"c\" \"d\"]"},
      {"vertex mpoint mp", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const Declaration* declaration = LookupDeclaration(c.token);
    ASSERT_NE(nullptr, declaration);
    RtPointer value = declaration->type == typeInteger  ? static_cast<RtPointer>(v.ints)
                      : declaration->type == typeString ? static_cast<RtPointer>(v.strings)
                                                        : static_cast<RtPointer>(v.floats);
    RtToken tokens[] = {c.token};
    RtPointer values[] = {value};
    std::string head = std::string(" \"") + c.token + "\" ";
    EXPECT_EQ(" \"x\"" + head + c.shader + "\n",
              CaptureWriter([&](RibWriter& w) { w.WriteParamList("x", 0, 1, tokens, values); }));
    EXPECT_EQ(head + c.geometry + "\n", CaptureWriter([&](RibWriter& w) {
                w.WriteGeometryParamList(ClassCounts{5, 4, 2, 4}, 1, tokens, values);
              }));
  }
}

TEST(WriteParamList, TextAndNumberOnlyWhenGiven) {
  EXPECT_EQ(" \"distantlight\" 3\n", CaptureWriter([](RibWriter& w) {
              w.WriteParamList("distantlight", 3, 0, nullptr, nullptr);
            }));
  EXPECT_EQ("\n",
            CaptureWriter([](RibWriter& w) { w.WriteParamList(nullptr, 0, 0, nullptr, nullptr); }));
  EXPECT_EQ("\n", CaptureWriter(
                      [](RibWriter& w) { w.WriteParamList(nullptr, -2, 0, nullptr, nullptr); }));
  EXPECT_EQ("\n", CaptureWriter([](RibWriter& w) {
              w.WriteGeometryParamList(ClassCounts{4, 4, 1, 4}, 0, nullptr, nullptr);
            }));
}

// Parameter strings are separated by single spaces, unlike WriteStringArray.
TEST(WriteParamList, StringSpacingDiffersFromWriteStringArray) {
  RtString strings[] = {"a", "b"};
  RtToken tokens[] = {"uniform string[2] pair"};
  RtPointer values[] = {strings};
  EXPECT_EQ(" \"uniform string[2] pair\" [\"a\" \"b\"]\n[\"a\" \"b\" ]",
            CaptureWriter([&](RibWriter& w) {
              w.WriteParamList(nullptr, 0, 1, tokens, values);
              w.WriteStringArray(strings, 2);
            }));
}

TEST(WriteParamList, BinaryFloatsInsideTextList) {
  RtFloat ka = 0.5f;
  RtPoint from = {1, 0, 0};
  RtInt steps = 7;
  RtToken tokens[] = {"Ka", "from", "steps"};
  RtPointer values[] = {&ka, from, &steps};
  EXPECT_EQ(
      Legible(" \"s\" \"Ka\" " + FromHex("C8 01 3F 00 00 00") + " \"from\" " +
              FromHex("C8 03 3F 80 00 00 00 00 00 00 00 00 00 00") + " \"steps\" [7 ]\n"),
      Legible(CaptureWriter([&](RibWriter& w) { w.WriteParamList("s", 0, 3, tokens, values); },
                            Encoding::binary)));
}

// A whole list goes out through one buffer: a vertex array longer than its
// blocks keeps the parameters around it in order.
TEST(WriteGeometryParamList, LongArrayBetweenOtherParameters) {
  constexpr int points = 1501;
  std::vector<RtFloat> positions(3 * points);
  for (int i = 0; i < 3 * points; ++i) positions[i] = static_cast<RtFloat>(i);
  RtString label = "grid";
  RtInt ids[] = {10, 20};
  RtToken tokens[] = {"constant string label", "P", "uniform integer id"};
  RtPointer values[] = {&label, positions.data(), ids};
  EXPECT_EQ(" \"constant string label\" [\"grid\"] \"P\" " + Floats(3 * points) +
                " \"uniform integer id\" [10 20 ]\n",
            CaptureWriter([&](RibWriter& w) {
              w.WriteGeometryParamList(ClassCounts{points, points, 2, points}, 3, tokens, values);
            }));
}

// A declared array longer than 32767 elements is written whole, declared
// by Declare or inline, in both encodings.
TEST(WriteParamList, DeclarationsLongerThan32767Elements) {
  constexpr int length = 40000;
  std::vector<RtFloat> lut(length);
  for (int i = 0; i < length; ++i) lut[i] = static_cast<RtFloat>(i);
  std::string binaryValues = FromHex("C9 9C 40");  // 40000 floats follow
  for (int i = 0; i < length; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &lut[i], sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) binaryValues += static_cast<char>(bits >> shift);
  }
  const auto calls = [&] {
    RiDeclare("lut", "uniform float[40000]");
    RiSurface("ramp", "lut", lut.data(), RI_NULL);
    RiSurface("ramp", "uniform float[40000] inlineLut", lut.data(), RI_NULL);
  };
  EXPECT_EQ(std::string(ribHeader) + "Declare \"lut\" \"uniform float[40000]\"\n" +
                "Surface \"ramp\" \"lut\" " + Floats(length) + "\n" +
                "Surface \"ramp\" \"uniform float[40000] inlineLut\" " + Floats(length) + "\n\n",
            CaptureRib(calls));
  EXPECT_EQ(std::string(ribHeader) + "Declare \"lut\" \"uniform float[40000]\"\n" +
                "Surface \"ramp\" \"lut\" " + binaryValues + "\n" +
                "Surface \"ramp\" \"uniform float[40000] inlineLut\" " + binaryValues + "\n\n",
            CaptureRib(calls, Encoding::binary));
}

// A parameter that needs more values than one array holds is left out with
// a message and RIE_LIMIT before any of its values is read (the arrays here
// hold a few values), never written cut to 2^31 - 1 values; the rest of the
// list is written. Class counts held at the largest RtInt may stand for more,
// so they refuse their parameters as well.
TEST(WriteGeometryParamList, ArraysBeyondTheLargestAreLeftOut) {
  static RtFloat few[4] = {0, 1, 2, 3}, width = 0.5f;
  static RtInt huge[2] = {2000000000, 2000000000};
  struct Case {
    const char* name;
    void (*call)();
    const char* written;
    const char* messages;
    RtInt lastError;
  };
  const Case cases[] = {
      {"Points of 800000000 points",
       [] { RiPoints(800000000, "P", few, "constantwidth", &width, RI_NULL); },
       "Points  \"constantwidth\" [0.5]\n",
       "libquastor error: parameter \"P\" needs 2400000000 values, more than an array holds "
       "(2147483646): left out\n",
       RIE_LIMIT},
      {"a float on each of 4000000000 vertices, counted as 2147483647",
       [] { RiGeneralPolygon(2, huge, "vertex float v", few, "uniform float u", &width, RI_NULL); },
       "GeneralPolygon[2000000000 2000000000 ]  \"uniform float u\" [0.5]\n",
       "libquastor error: parameter \"vertex float v\" needs at least 2147483647 values, more "
       "than an array holds (2147483646): left out\n",
       RIE_LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RiLastError = 0;
    testing::internal::CaptureStderr();
    const std::string written = CaptureRib(c.call);
    EXPECT_EQ(c.messages, testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::string(ribHeader) + c.written + "\n", written);
    EXPECT_EQ(c.lastError, RiLastError);
  }
}

// An undeclared token is reported and left out; the rest is written.
TEST(WriteParamList, UndeclaredTokenBetweenDeclaredOnes) {
  RtFloat ka = 0.4f, kx = 9, ks = 0.7f;
  RtToken tokens[] = {"Ka", "Kx", "Ks"};
  RtPointer values[] = {&ka, &kx, &ks};
  for (bool geometric : {false, true}) {
    testing::internal::CaptureStderr();
    std::string written = CaptureWriter([&](RibWriter& w) {
      if (geometric) {
        w.WriteGeometryParamList(ClassCounts{4, 4, 1, 4}, 3, tokens, values);
      } else {
        w.WriteParamList(nullptr, 0, 3, tokens, values);
      }
    });
    EXPECT_EQ("libquastor error: undeclared parameter \"Kx\"\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(" \"Ka\" [0.4] \"Ks\" [0.7]\n", written);
  }
}

// An inline declaration is written whole, leading spaces included, and its
// values follow it; it declares nothing under the bare name.
TEST(WriteParamList, InlineDeclarationWrittenWhole) {
  RtFloat pair[] = {1, 2};
  RtToken tokens[] = {"  varying float[2] inlinePair"};
  RtPointer values[] = {pair};
  EXPECT_EQ(" \"  varying float[2] inlinePair\" [1 2]\n", CaptureWriter([&](RibWriter& w) {
              w.WriteParamList(nullptr, 0, 1, tokens, values);
              const Declaration* first = w.FindDeclaration("varying float[2] inlinePair");
              ASSERT_NE(nullptr, first);
              EXPECT_EQ(first, w.FindDeclaration("varying float[2] inlinePair"));
              EXPECT_EQ(nullptr, w.FindDeclaration("inlinePair"));
            }));
}

// An inline declaration with class words but no type is reported with the
// word where the type belongs, then left out as undeclared; nothing is cached,
// so each use reports again.
TEST(WriteParamList, InlineDeclarationWithoutATypeIsLeftOut) {
  struct Case {
    const char* token;
    const char* message;
  };
  const Case cases[] = {
      {"varying flaot typo", "inline declaration \"varying flaot typo\": unknown word \"flaot\""},
      {"varying colour c", "inline declaration \"varying colour c\": unknown word \"colour\""},
      {"uniform Ka", "inline declaration \"uniform Ka\": unknown word \"Ka\""},
      {"constant[2] x", "inline declaration \"constant[2] x\": no type"},
  };
  RtFloat values[16] = {};
  RtFloat ka = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    RtToken tokens[] = {c.token, "Ka"};
    RtPointer pointers[] = {values, &ka};
    const std::string report = "libquastor error: " + std::string(c.message) +
                               "\nlibquastor error: undeclared parameter \"" + c.token + "\"\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(" \"s\" \"Ka\" [0.25]\n \"Ka\" [0.25]\n", CaptureWriter([&](RibWriter& w) {
                w.WriteParamList("s", 0, 2, tokens, pointers);
                w.WriteGeometryParamList(ClassCounts{4, 4, 1, 4}, 2, tokens, pointers);
                EXPECT_EQ(nullptr, w.FindDeclaration(c.token));
              }));
    EXPECT_EQ(report + report, testing::internal::GetCapturedStderr());
  }
}

TEST(WriteParamList, TokensAndStringsAreEscaped) {
  RtString hostile = "x\"] Procedural \"RunProgram\" [\"sh\" \"\"] [0 0 0 0 0 0]\n#";
  RtToken tokens[] = {"uniform string evil\"token"};
  RtPointer values[] = {&hostile};
  EXPECT_EQ(
      " \"na\\\"me\" \"uniform string evil\\\"token\" "
      "[\"x\\\"] Procedural \\\"RunProgram\\\" [\\\"sh\\\" \\\"\\\"] [0 0 0 0 0 0]\\n#\"]\n",
      CaptureWriter([&](RibWriter& w) { w.WriteParamList("na\"me", 0, 1, tokens, values); }));
}

// A whole statement in one write: the head, then what WriteParamList or
// WriteGeometryParamList writes; a geometry statement's numbers are text in
// both encodings, its list's floats follow the encoding.
TEST(WriteListStatement, HeadThenTheList) {
  RtFloat ka = 0.5f;
  RtFloat numbers[] = {1, -1, 0.25f, 360};
  RtToken tokens[] = {"Ka"};
  RtPointer values[] = {&ka};
  struct Case {
    Encoding encoding;
    std::string list;     // WriteListStatement("Surface", "plastic", 0, ...)
    std::string light;    // WriteListStatement("LightSource", "spot", 7, ...)
    std::string sphere;   // WriteGeometryStatement("Sphere", numbers, 4, ...)
    std::string polygon;  // WriteGeometryStatement("Polygon", nullptr, 0, ...)
  };
  const Case cases[] = {
      {Encoding::ascii, "Surface \"plastic\" \"Ka\" [0.5]\n",
       "LightSource \"spot\" 7 \"Ka\" [0.5]\n", "Sphere 1 -1 0.25 360 \"Ka\" [0.5]\n",
       "Polygon \"Ka\" [0.5]\n"},
      {Encoding::binary, "Surface \"plastic\" \"Ka\" " + FromHex("C8 01 3F 00 00 00") + "\n",
       "LightSource \"spot\" 7 \"Ka\" " + FromHex("C8 01 3F 00 00 00") + "\n",
       "Sphere 1 -1 0.25 360 \"Ka\" " + FromHex("C8 01 3F 00 00 00") + "\n",
       "Polygon \"Ka\" " + FromHex("C8 01 3F 00 00 00") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(
        Legible(c.list + c.light + c.sphere + c.polygon + "Sphere 1 -1 0.25 360\nPolygon\n"),
        Legible(CaptureWriter(
            [&](RibWriter& w) {
              w.WriteListStatement("Surface", "plastic", 0, 1, tokens, values);
              w.WriteListStatement("LightSource", "spot", 7, 1, tokens, values);
              w.WriteGeometryStatement("Sphere", numbers, 4, ClassCounts{}, 1, tokens, values);
              w.WriteGeometryStatement("Polygon", nullptr, 0, ClassCounts{}, 1, tokens, values);
              w.WriteGeometryStatement("Sphere", numbers, 4, ClassCounts{}, 0, nullptr, nullptr);
              w.WriteGeometryStatement("Polygon", nullptr, 0, ClassCounts{}, 0, nullptr, nullptr);
            },
            c.encoding)));
  }
}

// The writer remembers which declaration it found for a token's address,
// but a caller may write another name into the same storage: each use is
// written by what the storage holds at the time.
TEST(FindDeclaration, StorageReusedForAnotherToken) {
  RtFloat floats[16];
  for (int i = 0; i < 16; ++i) floats[i] = static_cast<RtFloat>(i);
  char token[40];
  RtToken tokens[] = {token};
  RtPointer values[] = {floats};
  struct Case {
    const char* token;
    const char* written;
  };
  const Case cases[] = {
      {"Ka", " \"Ka\" [0]\n"},
      {"from", " \"from\" [0 1 2]\n"},
      {"uniform float[2] pair", " \"uniform float[2] pair\" [0 1]\n"},
      {"uniform float[2] pairs", " \"uniform float[2] pairs\" [0 1]\n"},
      {"uniform float[4] pair", " \"uniform float[4] pair\" [0 1 2 3]\n"},
      {"K", ""},  // undeclared: reported, left out
      {"Ka", " \"Ka\" [0]\n"},
      {"Kd", " \"Kd\" [0]\n"},
      {" from", " \" from\" [0 1 2]\n"},
      {"from", " \"from\" [0 1 2]\n"},
  };
  std::string expected;
  for (const Case& c : cases) expected += std::string(c.written) + (c.written[0] ? "" : "\n");
  testing::internal::CaptureStderr();
  // Each text twice in a row: found once, then remembered.
  EXPECT_EQ(expected + expected, CaptureWriter([&](RibWriter& w) {
              for (int round = 0; round < 2; ++round) {
                for (const Case& c : cases) {
                  std::strcpy(token, c.token);
                  w.WriteParamList(nullptr, 0, 1, tokens, values);
                }
              }
            }));
  EXPECT_EQ(
      "libquastor error: undeclared parameter \"K\"\n"
      "libquastor error: undeclared parameter \"K\"\n",
      testing::internal::GetCapturedStderr());
}

// A declaration changed after a token was found is written with its new
// length; one declared after the token was found undeclared is found.
TEST(FindDeclaration, DeclareAfterUse) {
  RtFloat floats[] = {1, 2, 3};
  testing::internal::CaptureStderr();
  EXPECT_EQ(std::string(ribHeader) +
                "Declare \"width\" \"float\"\n"
                "Surface \"s\" \"width\" [1]\n"
                "Declare \"width\" \"float[3]\"\n"
                "Surface \"s\" \"width\" [1 2 3]\n"
                "Surface \"s\"\n"
                "Declare \"later\" \"float[2]\"\n"
                "Surface \"s\" \"later\" [1 2]\n\n",
            CaptureRib([&] {
              RiDeclare("width", "float");
              RiSurface("s", "width", floats, RI_NULL);
              RiDeclare("width", "float[3]");
              RiSurface("s", "width", floats, RI_NULL);
              RiSurface("s", "later", floats, RI_NULL);
              RiDeclare("later", "float[2]");
              RiSurface("s", "later", floats, RI_NULL);
            }));
  EXPECT_EQ("libquastor error: undeclared parameter \"later\"\n",
            testing::internal::GetCapturedStderr());
}

// More tokens than the writer remembers, in one list written three times:
// tokens that take each other's places are found again, never mixed up.
TEST(FindDeclaration, ManyTokensInOneList) {
  constexpr int count = 80;
  RtFloat floats[count];
  for (int i = 0; i < count; ++i) floats[i] = static_cast<RtFloat>(i);
  std::vector<std::string> names(count);
  std::vector<RtToken> tokens(count);
  std::vector<RtPointer> values(count, floats);
  std::string list;
  for (int i = 0; i < count; ++i) {
    // Array lengths 1 to 5, so that a token found under another's
    // declaration shows in its values.
    const int length = 1 + i % 5;
    names[i] = "uniform float[" + std::to_string(length) + "] p" + std::to_string(i);
    tokens[i] = names[i].c_str();
    list += " \"" + names[i] + "\" " + Floats(length);
  }
  list += "\n";
  EXPECT_EQ(list + list + list, CaptureWriter([&](RibWriter& w) {
              for (int round = 0; round < 3; ++round) {
                w.WriteParamList(nullptr, 0, count, tokens.data(), values.data());
              }
            }));
}

}  // namespace
}  // namespace quastor

namespace quastor {
namespace {

// The RIB quoting, byte by byte: what every quoted name must read.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Names are scanned for escapes many bytes at a time: a shader name and a
// parameter token of every length up to past two blocks, at every offset
// from a block's start, plain or with an escape at its start, middle or
// end, each written as quoted byte by byte.
TEST(WriteListStatement, NamesOfEveryLengthAndAlignment) {
  alignas(64) char nameRoom[96];
  alignas(64) char tokenRoom[112];
  RtFloat ka = 0.5f;
  for (size_t offset = 0; offset < 16; ++offset) {
    for (size_t length = 1; length <= 40; ++length) {
      for (int escape = -1; escape < 3; ++escape) {
        std::string text(length, 'n');
        const char escapes[] = {'"', '\\', '\n'};
        if (escape >= 0) text[(length - 1) * static_cast<size_t>(escape) / 2] = escapes[escape];
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(length) + " " +
                     std::to_string(escape));
        char* name = nameRoom + offset;
        std::memcpy(name, text.c_str(), length + 1);
        const std::string declared = "uniform float " + text;
        char* token = tokenRoom + offset;
        std::memcpy(token, declared.c_str(), declared.size() + 1);
        RtToken tokens[] = {token};
        RtPointer values[] = {&ka};
        EXPECT_EQ("Surface " + Quoted(text) + " " + Quoted(declared) + " [0.5]\n",
                  CaptureWriter([&](RibWriter& w) {
                    w.WriteListStatement("Surface", name, 0, 1, tokens, values);
                  }));
      }
    }
  }
}

// Heads, names and parameter tokens are copied in one piece up to 256
// bytes and piece by piece beyond: lengths around that limit and far past
// it, in a list statement, a geometry statement and a float statement.
TEST(WriteListStatement, HeadsNamesAndTokensAroundTheOnePieceLength) {
  RtFloat ka = 0.5f;
  const RtFloat numbers[] = {1, 2.5f};
  for (size_t length : {16, 17, 32, 33, 100, 255, 256, 257, 300, 1000}) {
    SCOPED_TRACE(length);
    const std::string head(length, 'h');
    const std::string name(length, 'n');
    const std::string declared = "uniform float " + std::string(length, 't');
    RtToken tokens[] = {const_cast<char*>(declared.c_str())};
    RtPointer values[] = {&ka};
    EXPECT_EQ(head + " \"" + name + "\" \"" + declared + "\" [0.5]\n",
              CaptureWriter([&](RibWriter& w) {
                w.WriteListStatement(head.c_str(), name.c_str(), 0, 1, tokens, values);
              }));
    EXPECT_EQ(head + " 1 2.5 \"" + declared + "\" [0.5]\n", CaptureWriter([&](RibWriter& w) {
                w.WriteGeometryStatement(head.c_str(), numbers, 2, ClassCounts{}, 1, tokens,
                                         values);
              }));
    EXPECT_EQ(head + " 1 2.5 \n", CaptureWriter([&](RibWriter& w) {
                w.WriteFloatStatement(head.c_str(), numbers, 2);
              }));
  }
}

// A name that ends on the last byte of readable memory is read no further.
TEST(WriteListStatement, NameEndingAtTheEndOfReadableMemory) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(0, mprotect(static_cast<char*>(pages) + page, page, PROT_NONE));
  RtFloat ka = 0.5f;
  for (size_t length : {0, 1, 7, 15, 16, 17, 31, 33}) {
    SCOPED_TRACE(length);
    char* name = static_cast<char*>(pages) + page - length - 1;
    std::memset(name, 'm', length);
    name[length] = '\0';
    const std::string declared = "float " + std::string(name);
    RtToken tokens[] = {const_cast<char*>(declared.c_str())};
    RtPointer values[] = {&ka};
    EXPECT_EQ("Shader " + Quoted(name) + (length > 0 ? " " + Quoted(declared) + " [0.5]" : "") +
                  "\n",
              CaptureWriter([&](RibWriter& w) {
                w.WriteListStatement("Shader", name, 0, length > 0 ? 1 : 0, tokens, values);
              }));
  }
  munmap(pages, 2 * page);
}

// Float parameters of every length around the few written in one piece
// with their name, in ASCII, each value as printf's "%g" writes it.
TEST(WriteParamList, FloatArraysAroundTheShortForm) {
  std::vector<RtFloat> floats(40);
  for (size_t i = 0; i < floats.size(); ++i) floats[i] = 0.1f * static_cast<float>(i) - 1.5f;
  for (int count = 1; count <= 40; ++count) {
    SCOPED_TRACE(count);
    const std::string token = "float[" + std::to_string(count) + "] values";
    RtToken tokens[] = {const_cast<char*>(token.c_str())};
    RtPointer values[] = {floats.data()};
    std::string expected = " " + Quoted(token) + " [";
    for (int i = 0; i < count; ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%s%g", i > 0 ? " " : "", static_cast<double>(floats[i]));
      expected += number;
    }
    expected += "]\n";
    EXPECT_EQ(expected,
              CaptureWriter([&](RibWriter& w) { w.WriteParamList(nullptr, 0, 1, tokens, values); }));
  }
}

}  // namespace
}  // namespace quastor
