// A filter made from ForwardingContext: the test scene read, every Surface
// dropped, and the rest written as it was.
#include "parser/forwarding_context.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "parser/rib_parser.h"
#include "tests/parser/parser_support.h"

namespace quastor {
namespace {

class DropSurfaces : public ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  RtVoid SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
};

TEST(ForwardingContext, FilterDropsEverySurfaceAndKeepsTheRest) {
  std::string scene = test::ReadFile(SHADERTEST_GOLDEN);
  std::istringstream lines(scene);
  std::string expected, line;
  int dropped = 0;
  while (std::getline(lines, line)) {
    if (line.compare(0, 8, "Surface ") == 0) {
      ++dropped;
    } else {
      expected += line + "\n";
    }
  }
  ASSERT_EQ(6, dropped);
  std::string path = test::TemporaryPath("filtered.rib");
  {
    RibWriter writer(path.c_str(), RI_NULL);
    DropSurfaces filter(writer);
    RibParser parser(filter);
    EXPECT_EQ(0, parser.ParseBuffer(scene.data(), scene.size(), "shadertest.rib"));
  }
  EXPECT_EQ(expected, test::ReadFile(path));
}

}  // namespace
}  // namespace quastor

namespace quastor {
namespace {

// Takes SurfaceV only: what a parser hands a context that is not a writer.
class SurfaceRecorder final : public ForwardingContext {
 public:
  SurfaceRecorder() : ForwardingContext(*this) {}
  RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    text = name;
    for (RtInt i = 0; i < n; ++i) {
      const RtFloat* v = static_cast<const RtFloat*>(values[i]);
      text += std::string(" ") + tokens[i] + "=" + std::to_string(v[0]);
    }
  }
  std::string text;
};

// In a process of its own, where no writer was ever opened: the parser's
// own table holds the standard declarations.
TEST(RibParserDeathTest, StandardDeclarationsWithoutAnyWriter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SurfaceRecorder recorder;
        RibParser parser(recorder);
        const char rib[] = "Surface \"s\" \"Ka\" 0.5 \"Cs\" [1 0 0]";
        int errors = parser.ParseBuffer(rib, sizeof rib - 1, "rib");
        std::exit(errors == 0 && recorder.text == "s Ka=0.500000 Cs=1.000000" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quastor

namespace quastor {
namespace {

// Reads an archive in place with the same parser, then writes the request
// that named it: its arrays outlive the inner parse.
class InlineArchives : public ForwardingContext {
 public:
  InlineArchives(RenderContext& target, const std::string& archive)
      : ForwardingContext(target), archive_(archive) {}
  RibParser* parser = nullptr;
  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    parser->ParseBuffer(archive_.data(), archive_.size(), name);
    ForwardingContext::ReadArchiveV(name, callback, n, tokens, values);
  }

 private:
  std::string archive_;
};

TEST(ForwardingContext, AContextMayParseAnotherInputWithTheSameParser) {
  std::string path = test::TemporaryPath("inlined.rib");
  FILE* messages = std::tmpfile();
  {
    RibWriter writer(path.c_str(), RI_NULL);
    InlineArchives inliner(writer, "Surface \"s\" \"Kd\" [0.25 0.5]\nSides 1 2\n");
    RibParser parser(inliner);
    inliner.parser = &parser;
    parser.SetErrorStream(messages);
    const char rib[] = "ReadArchive \"a.rib\" \"Ka\" [0.5] \"Kd\" 2\nSides 2 3";
    // The outer input's count includes what the archive read inside it found.
    EXPECT_EQ(2, parser.ParseBuffer(rib, sizeof rib - 1, "main.rib"));
    EXPECT_EQ(2, parser.ErrorCount());
  }
  EXPECT_EQ(test::ribHeader + std::string("Surface \"s\" \"Kd\" [0.25]\n"
                                          "ReadArchive \"a.rib\" \"Ka\" [0.5] \"Kd\" [2]\n\n"),
            test::ReadFile(path));
  std::rewind(messages);
  std::string text(400, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), messages));
  std::fclose(messages);
  EXPECT_EQ(
      "a.rib:2: Sides: takes 1 argument (an integer), not 2\n"
      "main.rib:2: Sides: takes 1 argument (an integer), not 2\n",
      text);
}

}  // namespace
}  // namespace quastor
