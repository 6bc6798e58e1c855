/*
 * Feeds short hand-written inputs to ReadRib and compares either the summary and comments or the
 * exact fault text. SCOPED_TRACE shows the input in Legible form, because some inputs hold raw
 * binary bytes. The last test goes on to take one statement apart with ReadParameters and Strings.
 */
#include "tests/support/rib_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace test {
namespace {

// Input beside its summary and the comments read, or beside its fault.
TEST(ReadRib, ReadsWhatTheWriterWrites) {
  struct Case {
    std::string input;
    std::string summary;
    std::vector<std::string> comments;
  };
  // Summary gives an array of numbers as its count, so [0.4] appears as [1]. Only the first "#" of
  // a comment is dropped. BF C0 00 00 is -1.5 with the most significant byte first.
  const Case cases[] = {
      {"##RenderMan RIB-Structure 1.0\nversion 3.03\n",
       "version 3.03\n",
       {"#RenderMan RIB-Structure 1.0"}},
      {"Surface \"brick\" \"Ka\" [0.4] \"Kd\" [0.6 -1e+10 inf -nan]\n",
       "Surface \"brick\" \"Ka\" [1] \"Kd\" [4]\n",
       {}},
      {"Declare \"a\\\\b\\\"c\\nd]#\" \"uniform string\"\n",
       "Declare \"a\\\\b\\\"c\\nd]#\" \"uniform string\"\n",
       {}},
      {"Option \"o\" \"names\" [\"x\" \"#y\"] # note\nWorldEnd",
       "Option \"o\" \"names\" [\"x\" \"#y\"]\nWorldEnd\n",
       {" note"}},
      {"Rotate " + FromHex("A4 3F 80 00 00") + FromHex("A4 BF C0 00 00") + "\n",
       "Rotate b1 b-1.5\n",
       {}},
      {"Surface \"s\" \"P\" " + FromHex("C8 02 3F 80 00 00 40 00 00 00") + " \"n\" " +
           FromHex("C9 00 01 00 00 00 00") + "\n",
       "Surface \"s\" \"P\" b[2] \"n\" b[1]\n",
       {}},
      {"Sides 2 Identity Scale 1 2 3", "Sides 2\nIdentity\nScale 1 2 3\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Legible(c.input));
    RibFile file = ReadRib(c.input);
    // After a fault the summary would hold only the statements read so far, so an empty error is
    // part of the expected result.
    EXPECT_EQ("", file.error);
    EXPECT_EQ(c.summary, Summary(file));
    EXPECT_EQ(c.comments, file.comments);
  }
}

TEST(ReadRib, FaultsNameWhatAndWhere) {
  struct Case {
    std::string input;
    const char* error;
  };
  // Offsets give the start of the token at fault, not the byte that broke it: the unknown escape
  // in the fourth input is reported at 8, where its string opens. An unterminated array is
  // reported at the end of the input instead, 10 for "Color [1 2".
  const Case cases[] = {
      {"Surfaces \"s\"", "offset 0: unknown keyword \"Surfaces\""},
      {"\"s\" WorldEnd", "offset 0: argument before any keyword"},
      {"Surface \"a\nb\"", "offset 8: raw newline inside a string"},
      {"Surface \"a\\tb\"", "offset 8: unknown escape \\t"},
      {"Surface \"ab", "offset 8: unterminated string"},
      {"Color [1 2", "offset 10: unterminated array"},
      {"Color [1 [2]]", "offset 9: \"[\" inside an array"},
      {"Color 1]", "offset 7: \"]\" outside an array"},
      {"Option \"o\" \"x\" [1 \"a\"]", "offset 18: array mixes strings and numbers"},
      {"Color [1 Identity]", "offset 9: keyword \"Identity\" inside an array"},
      {"Sides 1.2.3", "offset 6: malformed number \"1.2.3\""},
      {"Sides 2x", "offset 6: number runs into a word"},
      {"Rotate " + FromHex("A4 3F 80 00"), "offset 7: binary float cut short"},
      {"Color " + FromHex("C8 02 3F 80 00 00"), "offset 6: binary array cut short"},
      {"Color " + FromHex("CB 00 01"), "offset 6: binary array count cut short"},
      {"Sides " + FromHex("07"), "offset 6: unexpected byte 0x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Legible(c.input));
    EXPECT_EQ(c.error, ReadRib(c.input).error);
  }
}

TEST(ReadParameters, TokensWithAndWithoutValues) {
  RibFile file = ReadRib("LightSource \"spot\" 3 \"from\" [0 0 1] \"m\" \"names\" [\"a\"]\n");
  ASSERT_EQ("", file.error);
  std::vector<RibParameter> parameters;
  // Starts at argument 2, past "spot" and 3. "m" is followed by a string and not by an array, so
  // it stays a token of its own with null values.
  ASSERT_TRUE(ReadParameters(file.statements[0], 2, &parameters));
  ASSERT_EQ(3u, parameters.size());
  EXPECT_EQ("from", parameters[0].token);
  ASSERT_NE(nullptr, parameters[0].values);
  EXPECT_EQ(3u, parameters[0].values->elements.size());
  EXPECT_EQ("m", parameters[1].token);
  EXPECT_EQ(nullptr, parameters[1].values);
  EXPECT_EQ(std::vector<std::string>({"spot", "from", "m", "names", "a"}),
            Strings(file.statements[0]));
  // The shader name is followed by a number, not by a token.
  EXPECT_FALSE(ReadParameters(file.statements[0], 0, &parameters));
}

}  // namespace
}  // namespace test
}  // namespace quastor
