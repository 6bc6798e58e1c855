#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ri/ri.h"
#include "tests/support/rib_capture.h"
#include "tests/support/rib_reader.h"

namespace quastor {
namespace {

using test::Encoding;
using test::RibFile;
using test::RibStatement;

// Strings made of what could end a string, an array, a statement or a line,
// or pass for a binary float, each written where a caller's string goes:
// every one must come back as it was, and no statement may appear that was
// not called.
TEST(HostileStrings, EveryStringRoundTrips) {
  const std::string quote = "sh\"ader", backslash = "back\\slash\\", newline = "two\nlines\n";
  const std::string bracket = "end] [", hash = "#not a comment", binary = "\xA4\xC8\x01\x7F";
  const std::string declaration = "string\"]#\\\n";
  const std::string inlineToken = "uniform string in\"line]#";
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    SCOPED_TRACE(encoding == Encoding::ascii ? "ascii" : "binary");
    std::string rib = test::CaptureRib(
        [&] {
          RiDeclare(quote.c_str(), "uniform string");
          RiDeclare(hash.c_str(), declaration.c_str());
          RtString values[] = {backslash.c_str(), newline.c_str(), bracket.c_str(), binary.c_str()};
          RiSurface(quote.c_str(), quote.c_str(), &values[0], hash.c_str(), &values[1], RI_NULL);
          RiLightSource(bracket.c_str(), inlineToken.c_str(), &values[2], RI_NULL);
          RiReadArchive(newline.c_str(), nullptr, quote.c_str(), &values[3], RI_NULL);
          RiCoordinateSystem(binary.c_str());
          RiArchiveRecord("comment", "%s", newline.c_str());
          RiArchiveRecord("structure", "%s", hash.c_str());
        },
        encoding);
    RibFile file = test::ReadRib(rib);
    ASSERT_EQ("", file.error) << test::Legible(rib);

    using Statement = std::pair<std::string, std::vector<std::string>>;
    const std::vector<Statement> expected = {
        {"version", {}},
        {"Declare", {quote, "uniform string"}},
        {"Declare", {hash, declaration}},
        {"Surface", {quote, quote, backslash, hash, newline}},
        {"LightSource", {bracket, inlineToken, bracket}},
        {"ReadArchive", {newline, quote, binary}},
        {"CoordinateSystem", {binary}},
    };
    std::vector<Statement> actual;
    for (const RibStatement& statement : file.statements) {
      actual.emplace_back(statement.keyword, test::Strings(statement));
    }
    EXPECT_EQ(expected, actual);
    // Each line of a comment or structure record carries its own prefix.
    EXPECT_EQ(std::vector<std::string>(
                  {"#RenderMan RIB-Structure 1.0", " two", " lines", " ", "##not a comment"}),
              file.comments);
  }
}

// A null name is an empty string, as every other null string is: it keeps
// its place before the parameters, in the vararg and the V forms alike.
TEST(HostileStrings, NullNamesAreWrittenEmpty) {
  static RtFloat half = 0.5f;
  static RtToken tokens[] = {"Ka"};
  static RtPointer values[] = {&half};
  struct Case {
    const char* line;
    void (*calls)();
  };
  const Case cases[] = {
      {"Surface \"\" \"Ka\" [0.5]", [] { RiSurface(RI_NULL, "Ka", &half, RI_NULL); }},
      {"Displacement \"\" \"Ka\" [0.5]", [] { RiDisplacementV(RI_NULL, 1, tokens, values); }},
      {"Atmosphere \"\"", [] { RiAtmosphere(RI_NULL, RI_NULL); }},
      {"Interior \"\" \"Ka\" [0.5]", [] { RiInterior(RI_NULL, "Ka", &half, RI_NULL); }},
      {"Exterior \"\" \"Ka\" [0.5]", [] { RiExteriorV(RI_NULL, 1, tokens, values); }},
      {"Imager \"\" \"Ka\" [0.5]", [] { RiImager(RI_NULL, "Ka", &half, RI_NULL); }},
      {"LightSource \"\" 1 \"intensity\" [0.5]",
       [] { RiLightSource(RI_NULL, "intensity", &half, RI_NULL); }},
      {"AreaLightSource \"\" 1 \"Ka\" [0.5]",
       [] { RiAreaLightSourceV(RI_NULL, 1, tokens, values); }},
      {"Projection \"\" \"fov\" [0.5]", [] { RiProjection(RI_NULL, "fov", &half, RI_NULL); }},
      {"Projection \"\"", [] { RiProjectionV(RI_NULL, 0, nullptr, nullptr); }},
      {"Hider \"\" \"Ka\" [0.5]", [] { RiHider(RI_NULL, "Ka", &half, RI_NULL); }},
      {"Option \"\" \"Ka\" [0.5]", [] { RiOption(RI_NULL, "Ka", &half, RI_NULL); }},
      {"Option \"\" \"Ka\" [0.5]", [] { RiOptionV(RI_NULL, 1, tokens, values); }},
      {"Attribute \"\" \"Ka\" [0.5]", [] { RiAttribute(RI_NULL, "Ka", &half, RI_NULL); }},
      {"Geometry \"\" \"Ka\" [0.5]", [] { RiGeometryV(RI_NULL, 1, tokens, values); }},
      {"ReadArchive \"\" \"Ka\" [0.5]",
       [] { RiReadArchive(RI_NULL, nullptr, "Ka", &half, RI_NULL); }},
      {"Display \"\" \"\" \"\" \"Ka\" [0.5]",
       [] { RiDisplay(RI_NULL, RI_NULL, RI_NULL, "Ka", &half, RI_NULL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::string(test::ribHeader) + c.line + "\n\n", test::CaptureRib(c.calls));
  }
}

}  // namespace
}  // namespace quastor
