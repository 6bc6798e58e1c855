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

}  // namespace
}  // namespace quastor
