#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "symtab/declarations.h"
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

TEST(Declare, NothingWrittenWhileEchoIsOff) {
  EXPECT_EQ("", CaptureWriter([](RibWriter& w) {
              echoDeclarations = 0;
              w.Declare("quietName", "float");
              echoDeclarations = 1;
              EXPECT_NE(nullptr, w.FindDeclaration("quietName"));
            }));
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

// Records longer than the fixed buffer are written whole.
TEST(ArchiveRecord, LongRecordsAreWrittenWhole) {
  for (size_t length : {9999u, 10000u, 25000u}) {
    SCOPED_TRACE(length);
    std::string text(length, 'x');
    text[length - 1] = 'y';
    EXPECT_EQ("# " + text + "\n",
              CaptureWriter([&](RibWriter& w) { w.ArchiveRecord("comment", "%s", text.c_str()); }));
  }
}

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
