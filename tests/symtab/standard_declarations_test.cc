#include "symtab/standard_declarations.h"

#include <gtest/gtest.h>

#include <string>

#include "symtab/declarations.h"
#include "symtab/tokens.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::ribHeader;

TEST(StandardDeclarations, WriteNoDeclareStatement) {
  EXPECT_EQ(std::string(ribHeader) + "Declare \"mine\" \"float\"\n\n",
            CaptureRib([] { RiDeclare("mine", "float"); }));
}

TEST(StandardDeclarations, SpotChecks) {
  CaptureWriter([](RibWriter& writer) {
    struct Case {
      const char* token;
      int storageClass, type, count;
    };
    const Case cases[] = {
        {"st", classVarying, typeFloat, 2},
        {"P", classVertex, typePoint, 1},
        {"Pw", classVertex, typeHpoint, 1},
        {"N", classVarying, typeNormal, 1},
        {"Cs", classVarying, typeColor, 1},
        {"constantwidth", classConstant, typeFloat, 1},
        {"transform", classUniform, typeMatrix, 1},
        {"zblur", classUniform, typeFloat, 6},
        {"windowlocation", classUniform, typeInteger, 2},
        {"Ka", classUniform, typeFloat, 1},
        {"enable gaussian", classUniform, typeInteger, 1},
        {"name", classUniform, typeString, 1},
        {"_$w", classVertex, typeFloat, 1},
        {"origin", classUniform, typeInteger, 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.token);
      const Declaration* declaration = writer.FindDeclaration(c.token);
      ASSERT_NE(nullptr, declaration);
      EXPECT_EQ(c.storageClass, declaration->storageClass);
      EXPECT_EQ(c.type, declaration->type);
      EXPECT_EQ(c.count, declaration->count);
    }
    EXPECT_EQ(nullptr, writer.FindDeclaration("box"));
    EXPECT_EQ(nullptr, writer.FindDeclaration("bilinear"));
  });
}

TEST(StandardDeclarations, TokenVariablesPointAtInternedCopies) {
  CaptureRib([] {});
  EXPECT_EQ(InternToken("Ka"), RI_KA);
  EXPECT_EQ(InternToken("box"), RI_BOX);
  EXPECT_EQ(InternToken("catmull-rom"), RI_CATMULLROM);
  EXPECT_EQ(InternToken("name"), RI_NAME);
  EXPECT_EQ(InternToken("_$w"), RI_DOLLARW);
  // These keep their literal text, "merge" and "origin" although declared.
  const struct {
    const char* text;
    RtToken variable;
  } literals[] = {
      {"matte", RI_MATTE},
      {"metal", RI_METAL},
      {"plastic", RI_PLASTIC},
      {"paintedplastic", RI_PAINTEDPLASTIC},
      {"shinymetal", RI_SHINYMETAL},
      {"bumpy", RI_BUMPY},
      {"depthcue", RI_DEPTHCUE},
      {"fog", RI_FOG},
      {"ambientlight", RI_AMBIENTLIGHT},
      {"pointlight", RI_POINTLIGHT},
      {"distantlight", RI_DISTANTLIGHT},
      {"spotlight", RI_SPOTLIGHT},
      {"merge", RI_MERGE},
      {"flatness", RI_FLATNESS},
      {"framebuffer", RI_FRAMEBUFFER},
      {"file", RI_FILE},
      {"rgba", RI_RGBA},
      {"rgbz", RI_RGBZ},
      {"rgbaz", RI_RGBAZ},
      {"a", RI_A},
      {"z", RI_Z},
      {"az", RI_AZ},
      {"origin", RI_ORIGIN},
  };
  for (const auto& literal : literals) {
    SCOPED_TRACE(literal.text);
    EXPECT_STREQ(literal.text, literal.variable);
    EXPECT_NE(InternToken(literal.text), literal.variable);
  }
}

// A redeclared standard token is standard again in the next context.
TEST(StandardDeclarations, RedeclarationLastsUntilTheNextContext) {
  RtColor color = {1, 0, 0};
  RtFloat value = 0.5f;
  EXPECT_EQ(std::string(ribHeader) + "Declare \"Kr\" \"color\"\nSurface \"s\" \"Kr\" [1 0 0]\n\n",
            CaptureRib([&] {
              RiDeclare("Kr", "color");
              RiSurface("s", "Kr", color, RI_NULL);
            }));
  EXPECT_EQ(std::string(ribHeader) + "Surface \"s\" \"Kr\" [0.5]\n\n",
            CaptureRib([&] { RiSurface("s", "Kr", &value, RI_NULL); }));
}

// The pass writes nothing, whatever the flag held before it.
TEST(StandardDeclarations, RestoreEchoDeclarations) {
  EXPECT_EQ("", CaptureWriter([](RibWriter& writer) {
              echoDeclarations = 7;
              StandardDeclarations(&writer);
              EXPECT_EQ(7, echoDeclarations);
              echoDeclarations = 1;
            }));
}

}  // namespace
}  // namespace quastor
