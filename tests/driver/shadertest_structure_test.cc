/*
 * Checks the structure of the golden scene rather than its bytes. The file is parsed once into
 * statements, which are then walked twice: first flattened to keywords and strings and compared
 * with a list built in the test, then examined for light handles and for the number of values each
 * parameter carries. The second walk relies on the first only for its readable failure traces.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/rib_capture.h"
#include "tests/support/rib_reader.h"

namespace {

using quastor::test::ReadFile;
using quastor::test::ReadParameters;
using quastor::test::ReadRib;
using quastor::test::RibFile;
using quastor::test::RibParameter;
using quastor::test::RibStatement;
using quastor::test::Strings;

// A statement's keyword and its strings, one line.
std::string KeywordAndStrings(const RibStatement& statement) {
  std::string line = statement.keyword;
  // Numbers are left out, so a Scale with its three factors becomes just "Scale", while a surface
  // reads "Surface 'brick' 'Ka' 'Kd' 'Ks'".
  for (const std::string& text : Strings(statement)) line += " '" + text + "'";
  return line;
}

// The scene, read back by structure: every statement's keyword and every
// string in order, and every parameter with the values of its declaration.
TEST(ShadertestStructure, KeywordsStringsAndParameterCounts) {
  RibFile file = ReadRib(ReadFile(SHADERTEST_GOLDEN));
  // Stops here on a parse error, since the statements could not be judged after one.
  ASSERT_EQ("", file.error);
  EXPECT_EQ(std::vector<std::string>({"#RenderMan RIB-Structure 1.0"}), file.comments);

  std::vector<std::string> expected = {
      "version",
      "LightSource 'distantlight' 'intensity'",
      "LightSource 'pointlight' 'intensity' 'from'",
      "LightSource 'spotlight' 'intensity' 'from' 'to'",
      "LightSource 'ambientlight' 'intensity'",
      "Projection 'orthographic'",
      "WorldBegin",
  };
  const char* const upper[] = {"brick", "funkyglass", "ceramic"};
  const char* const lower[] = {"greenmarble", "plank", "screen"};
  // Each object of the upper row adds 8 statements and each of the lower row 9, the extra one
  // being its own light. With the 7 before them and WorldEnd that makes 59.
  for (int row = 0; row < 2; ++row) {
    for (const char* shader : row == 0 ? upper : lower) {
      expected.insert(expected.end(), {"AttributeBegin", "Scale", "Translate"});
      if (row == 1) expected.push_back("LightSource 'pointlight' 'intensity' 'from'");
      expected.insert(expected.end(),
                      {"Rotate", "Rotate", "Surface '" + std::string(shader) + "' 'Ka' 'Kd' 'Ks'",
                       "ReadArchive 'teapot.rib'", "AttributeEnd"});
    }
  }
  expected.push_back("WorldEnd");
  std::vector<std::string> actual;
  for (const RibStatement& statement : file.statements)
    actual.push_back(KeywordAndStrings(statement));
  EXPECT_EQ(expected, actual);

  // Values per parameter: every one of them is a uniform float or point.
  const std::map<std::string, size_t> values = {{"intensity", 1}, {"from", 3}, {"to", 3},
                                                {"Ka", 1},        {"Kd", 1},   {"Ks", 1}};
  // Arguments before the parameters: the name, and a light's handle.
  const std::map<std::string, size_t> head = {
      {"LightSource", 2}, {"Surface", 1}, {"Projection", 1}, {"ReadArchive", 1}};
  int lights = 0;
  for (const RibStatement& statement : file.statements) {
    // Keywords absent from head, such as Rotate, carry no parameter list to check.
    auto first = head.find(statement.keyword);
    if (first == head.end()) continue;
    SCOPED_TRACE(KeywordAndStrings(statement));
    if (statement.keyword == "LightSource") {
      ASSERT_EQ(quastor::test::RibValue::Kind::number, statement.arguments[1].kind);
      // Handles must run 1, 2, 3 in file order, across the global lights and those inside
      // attribute blocks.
      EXPECT_EQ(++lights, statement.arguments[1].number);
    }
    std::vector<RibParameter> parameters;
    ASSERT_TRUE(ReadParameters(statement, first->second, &parameters));
    for (const RibParameter& parameter : parameters) {
      SCOPED_TRACE(parameter.token);
      ASSERT_NE(nullptr, parameter.values);
      // at throws for a token missing from the map, so an unexpected parameter fails the test too.
      EXPECT_EQ(values.at(parameter.token), parameter.values->elements.size());
    }
  }
  // Four lights stand before the world and three in the lower row.
  EXPECT_EQ(7, lights);
}

}  // namespace
