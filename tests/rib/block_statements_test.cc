#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit: the address space of a child
#include <unistd.h>        // _exit, sysconf

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "symtab/declarations.h"
#include "symtab/tokens.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;

TEST(BlockStatements, FixedLines) {
  EXPECT_EQ(
      "FrameBegin 1\nFrameBegin -3\nFrameEnd\nWorldBegin\nWorldEnd\nAttributeBegin\n"
      "AttributeEnd\nAttributeEnd\n",
      CaptureWriter([](RibWriter& w) {
        w.FrameBegin(1);
        w.FrameBegin(-3);
        w.FrameEnd();
        w.WorldBegin();
        w.WorldEnd();
        w.AttributeBegin();
        w.AttributeEnd();
        w.AttributeEnd();  // nesting is the renderer's business
      }));
}

// WorldEnd hands everything written so far to the destination.
TEST(BlockStatements, WorldEndFlushes) {
  std::string path = TemporaryPath("flush.rib");
  RiBegin(path.c_str());
  RiWorldBegin();
  RiWorldEnd();
  EXPECT_EQ(std::string(ribHeader) + "WorldBegin\nWorldEnd\n", ReadFile(path));
  RiEnd();
}

TEST(Declare, WritesAndReturnsTheInternedName) {
  RtToken first = nullptr, second = nullptr;
  std::string copy = "declaredTwice";
  EXPECT_EQ("Declare \"declaredTwice\" \"uniform float\"\nDeclare \"declaredTwice\" \"color\"\n",
            CaptureWriter([&](RibWriter& w) {
              first = w.Declare("declaredTwice", "uniform float");
              second = w.Declare(copy.c_str(), "color");
              const Declaration* declaration = w.FindDeclaration("declaredTwice");
              ASSERT_NE(nullptr, declaration);
              EXPECT_EQ(typeColor, declaration->type);
            }));
  EXPECT_EQ(first, second);
  EXPECT_NE(copy.c_str(), first);
}

// An empty or null declaration interns the name and changes nothing; null
// is written as an empty string.
TEST(Declare, EmptyOrNullDeclarationOnlyInterns) {
  RtToken empty = nullptr, null = nullptr;
  EXPECT_EQ(
      "Declare \"keptFloat\" \"float\"\nDeclare \"keptFloat\" \"\"\n"
      "Declare \"keptFloat\" \"\"\n",
      CaptureWriter([&](RibWriter& w) {
        w.Declare("keptFloat", "float");
        empty = w.Declare("keptFloat", "");
        null = w.Declare("keptFloat", nullptr);
        const Declaration* declaration = w.FindDeclaration("keptFloat");
        ASSERT_NE(nullptr, declaration);
        EXPECT_EQ(typeFloat, declaration->type);
        EXPECT_EQ(nullptr, w.FindDeclaration("neverDeclaredName"));
      }));
  EXPECT_EQ(empty, null);
  EXPECT_STREQ("keptFloat", null);
}

// A declaration whose words name no type is reported with the token and the
// word, writes no Declare statement and declares nothing: the token is then
// left out of every list as undeclared, so each statement stays well-formed.
// A declaration the token had before stays.
TEST(Declare, DeclarationWithoutATypeIsRefused) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"typo", "varying flaot", "Declare \"typo\" \"varying flaot\": unknown word \"flaot\""},
      {"colour", "varying colour",
       "Declare \"colour\" \"varying colour\": unknown word \"colour\""},
      {"vx", "vertx point", "Declare \"vx\" \"vertx point\": unknown word \"vertx\""},
      {"lonely", "varying", "Declare \"lonely\" \"varying\": no type"},
      {"blank", "  ", "Declare \"blank\" \"  \": no type"},
  };
  RtFloat value = 0.5f, ka = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RtToken token = nullptr;
    testing::internal::CaptureStderr();
    const std::string rib = CaptureRib([&] {
      token = RiDeclare(c.name, c.text);
      RiSurface("s", c.name, &value, "Ka", &ka, RI_NULL);
    });
    EXPECT_EQ("libquastor error: " + std::string(c.message) +
                  "\nlibquastor error: undeclared parameter \"" + c.name + "\"\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::string(ribHeader) + "Surface \"s\" \"Ka\" [0.25]\n\n", rib);
    EXPECT_EQ(InternToken(c.name), token);
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(
      std::string(ribHeader) + "Declare \"kept\" \"color\"\nSurface \"s\" \"kept\" [1 2 3]\n\n",
      CaptureRib([] {
        RtColor color = {1, 2, 3};
        RiDeclare("kept", "color");
        RiDeclare("kept", "colour");
        RiSurface("s", "kept", color, RI_NULL);
      }));
  EXPECT_EQ("libquastor error: Declare \"kept\" \"colour\": unknown word \"colour\"\n",
            testing::internal::GetCapturedStderr());
}

// The statement of the fault: a mesh with a refused token keeps its shape.
TEST(Declare, RefusedTokenLeavesTheMeshWellFormed) {
  RtInt nvertices[] = {4};
  RtInt vertices[] = {0, 1, 2, 3};
  RtFloat p[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  RtFloat typo[4] = {9, 9, 9, 9};
  testing::internal::CaptureStderr();
  EXPECT_EQ(std::string(ribHeader) +
                "PointsPolygons[4 ] [0 1 2 3 ]  \"P\" [0 0 0 1 0 0 1 1 0 0 1 0]\n\n",
            CaptureRib([&] {
              RiDeclare("typo", "varying flaot");
              RiPointsPolygons(1, nvertices, vertices, "P", p, "typo", typo, RI_NULL);
            }));
  EXPECT_EQ(
      "libquastor error: Declare \"typo\" \"varying flaot\": unknown word \"flaot\"\n"
      "libquastor error: undeclared parameter \"typo\"\n",
      testing::internal::GetCapturedStderr());
}

// A null name is refused with a message; nothing is written or declared.
TEST(Declare, NullNameIsRefused) {
  RtToken token = &"not called"[0];
  testing::internal::CaptureStderr();
  EXPECT_EQ(std::string(ribHeader) + "\n",
            CaptureRib([&] { token = RiDeclare(nullptr, "float"); }));
  EXPECT_EQ("libquastor error: Declare without a name\n", testing::internal::GetCapturedStderr());
  EXPECT_EQ(nullptr, token);
}

TEST(Declare, StringsAreEscaped) {
  EXPECT_EQ("Declare \"a\\\"b\" \"float\\nWorldEnd\"\n",
            CaptureWriter([](RibWriter& w) { w.Declare("a\"b", "float\nWorldEnd"); }));
}

TEST(ArchiveRecord, ThreeTypes) {
  EXPECT_EQ("# frame 3\n##RenderMan RIB\nverbatim textWorldBegin\n",
            CaptureWriter([](RibWriter& w) {
              w.ArchiveRecord("comment", "frame %d", 3);
              w.ArchiveRecord("structure", "RenderMan %s", "RIB");
              w.ArchiveRecord("verbatim", "verbatim %s", "text");
              w.ArchiveRecord("other", "nothing");
              w.ArchiveRecord(nullptr, "nothing");
              w.WorldBegin();
            }));
}

// A newline inside a comment or structure record repeats the prefix, so the
// text cannot become statements; verbatim text stays raw.
TEST(ArchiveRecord, NewlinesKeepTheRecordPrefix) {
  EXPECT_EQ("# one\n# WorldEnd\n# \n##two\n##Option \"x\"\nraw\nWorldEnd\n",
            CaptureWriter([](RibWriter& w) {
              w.ArchiveRecord("comment", "one\nWorldEnd\n");
              w.ArchiveRecord("structure", "%s", "two\nOption \"x\"");
              w.ArchiveRecord("verbatim", "raw\nWorldEnd\n");
            }));
}

// What a record of the type writes for text: comments and structure records
// carry their prefix on every line.
std::string Record(const char* prefix, const std::string& text) {
  if (prefix == nullptr) return text;
  std::string record = prefix;
  for (char c : text) {
    record += c;
    if (c == '\n') record += prefix;
  }
  return record + "\n";
}

// Records longer than the fixed buffer are written whole, with newlines on
// either side of the buffer's end and of the blocks in which the longer
// ones are handed on.
TEST(ArchiveRecord, LongRecordsAreWrittenWhole) {
  struct Type {
    const char* name;
    const char* prefix;
  };
  const Type types[] = {{"comment", "# "}, {"structure", "##"}, {"verbatim", nullptr}};
  for (size_t length : {9999u, 10000u, 25000u}) {
    for (const std::vector<size_t>& newlines : std::vector<std::vector<size_t>>{
             {}, {0}, {9998, 9999, 10000}, {19999, 20000}, {length - 1}}) {
      std::string text(length, 'x');
      for (size_t at : newlines) {
        if (at < length) text[at] = '\n';
      }
      for (const Type& type : types) {
        SCOPED_TRACE(std::string(type.name) + " of " + std::to_string(length) + " with " +
                     std::to_string(newlines.size()) + " newlines");
        testing::internal::CaptureStderr();
        std::string written =
            CaptureWriter([&](RibWriter& w) { w.ArchiveRecord(type.name, "%s", text.c_str()); });
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_TRUE(Record(type.prefix, text) == written)
            << written.size() << " bytes written, " << Record(type.prefix, text).size()
            << " expected";
      }
    }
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

// In a child process: limits the address space to headroom above what it
// holds, checks that text's size can no longer be allocated, and writes
// text as each record type to path.
void WriteRecordsShortOfMemory(const std::string& path, const std::string& text, size_t headroom) {
  rlimit limit{AddressSpaceInUse() + headroom, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
  // Through a volatile, so that the compiler cannot drop the unused
  // allocation and take it as granted.
  void* volatile probe = std::malloc(text.size());
  if (probe != nullptr) _exit(3);
  {
    RibWriter writer(path.c_str(), RI_NULL);
    writer.ArchiveRecord("comment", "%s", text.c_str());
    writer.ArchiveRecord("structure", "%s", text.c_str());
    writer.ArchiveRecord("verbatim", "%s", text.c_str());
  }
  _exit(0);  // not exit: the temporary files would go with the process
}

// With the address space limited to a few MiB more than the process holds,
// records eight times that long are still written whole, without a message:
// they need no storage of their own size. The limit is seen to bite: the
// child first makes sure that an allocation of a record's size fails.
TEST(ArchiveRecordDeathTest, LongRecordsAreWrittenWholeWhenMemoryIsShort) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
  constexpr size_t headroom = 4 << 20, length = 16 << 20;
  std::string text(length, 'x');
  for (size_t at = 999; at < length; at += 1000) text[at] = '\n';
  std::string path = TemporaryPath("short-of-memory.rib");
  EXPECT_EXIT(WriteRecordsShortOfMemory(path, text, headroom), testing::ExitedWithCode(0),
              testing::Eq(""));
  std::string expected =
      std::string(ribHeader) + Record("# ", text) + Record("##", text) + text + "\n";
  std::string written = ReadFile(path);
  EXPECT_EQ(expected.size(), written.size());
  EXPECT_TRUE(expected == written);
}

// A record that cannot be formatted at all (here a wide character that the
// C locale has no byte for) is reported and writes nothing.
TEST(ArchiveRecord, UnformattableRecordIsReported) {
  const wchar_t text[] = {0x263A, 0};
  testing::internal::CaptureStderr();
  EXPECT_EQ("WorldBegin\n", CaptureWriter([&](RibWriter& w) {
              w.ArchiveRecord("comment", "%ls", text);
              w.WorldBegin();
            }));
  EXPECT_EQ(
      std::string("libquastor error: archive record not written: ") + std::strerror(EILSEQ) + "\n",
      testing::internal::GetCapturedStderr());
}

void Forward(RibWriter& w, RtToken type, const char* format, ...) QUASTOR_PRINTF_FORMAT(3, 4);
void Forward(RibWriter& w, RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  w.VArchiveRecord(type, format, args);
  va_end(args);
}

TEST(ArchiveRecord, VarargAndVaListFormsWriteTheSame) {
  EXPECT_EQ(
      CaptureWriter([](RibWriter& w) { w.ArchiveRecord("comment", "%d %s %g", 1, "a", 0.5); }),
      CaptureWriter([](RibWriter& w) { Forward(w, "comment", "%d %s %g", 1, "a", 0.5); }));
}

TEST(ReadArchive, NameAndParameters) {
  RtFloat ka = 0.5f;
  RtToken tokens[] = {"Ka"};
  RtPointer values[] = {&ka};
  EXPECT_EQ(
      "ReadArchive \"teapot.rib\"\nReadArchive \"a.rib\" \"Ka\" [0.5]\n"
      "ReadArchive \"a.rib\" \"Ka\" [0.5]\nReadArchive \"q\\\"uote.rib\"\n",
      CaptureWriter([&](RibWriter& w) {
        w.ReadArchive("teapot.rib", nullptr, RI_NULL);
        w.ReadArchive("a.rib", nullptr, "Ka", &ka, RI_NULL);
        w.ReadArchiveV("a.rib", nullptr, 1, tokens, values);
        w.ReadArchiveV("q\"uote.rib", nullptr, 0, nullptr, nullptr);
      }));
}

void OwnHandler(RtInt, RtInt, const char*) {}

TEST(ErrorHandler, NamesTheStandardHandlersOnly) {
  EXPECT_EQ(std::string(ribHeader) +
                "ErrorHandler \"ignore\"\nErrorHandler \"print\"\nErrorHandler \"abort\"\n\n",
            CaptureRib([] {
              RiErrorHandler(RiErrorIgnore);
              RiErrorHandler(RiErrorPrint);
              RiErrorHandler(RiErrorAbort);
              RiErrorHandler(OwnHandler);
              RiErrorHandler(nullptr);
            }));
}

}  // namespace
}  // namespace quastor
