/*
 * Checks the table of predeclared tokens against a hand-written copy of it, and checks how that
 * table shows in captured RIB output. The copy has two parts, tokens with a class, type and count
 * and tokens that must have no declaration, and one helper compares both with whatever lookup
 * function it is given. That lets the same comparison run on a bare table filled directly and on
 * the declarations seen through a writer. The remaining tests compare whole output strings or
 * token addresses, so they depend on interning giving one pointer per text.
 */
#include "symtab/standard_declarations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "symtab/declarations.h"
#include "symtab/tokens.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::ribHeader;

// The whole output is compared, so a Declare line for any standard token would make the strings
// differ. Declaring a token of the test's own shows that the capture does record such statements,
// which an empty output alone could not prove.
TEST(StandardDeclarations, WriteNoDeclareStatement) {
  EXPECT_EQ(std::string(ribHeader) + "Declare \"mine\" \"float\"\n\n",
            CaptureRib([] { RiDeclare("mine", "float"); }));
}

// The whole standard table, grouped by declaration: every token's class,
// type and count, nothing declared beyond it, and the interned-only tokens
// left undeclared ("name" is declared a string as well).
struct StandardGroup {
  // The groups below are filled by position, so reordering these fields would silently swap class,
  // type and count, all three being plain ints. The count is the number of values of the type:
  // "st" is one token with 2 floats, "zblur" one with 6.
  int storageClass, type, count;
  std::vector<const char*> tokens;
};

// Tokens sharing class, type and count normally sit in one group, but a second group with the same
// three values does no harm: "windowlocation" has its own beside "origin" and "bucketsize". A
// token must appear only once over all groups, because the total counted from them is also
// compared with the table's size.
const std::vector<StandardGroup>& StandardGroups() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends. The tokens are string literals and need no owner.
  static const std::vector<StandardGroup> groups = {
      {classUniform,
       typeFloat,
       1,
       {"intensity",
        "coneangle",
        "conedeltaangle",
        "beamdistribution",
        "Ka",
        "Kd",
        "Ks",
        "Kr",
        "roughness",
        "mindistance",
        "maxdistance",
        "distance",
        "amplitude",
        "fov",
        "patch_multiplier",
        "branch_ratio",
        "max_branch_ratio",
        "patchsize",
        "elemsize",
        "minsize",
        "minshadowbias",
        "maxshadowbias",
        "refractionindex",
        "displacement",
        "bias0",
        "bias1",
        "zlerp",
        "sphere",
        "backfacetolerance",
        "maxerror",
        "maxpixeldist"}},
      {classUniform,
       typeColor,
       1,
       {"lightcolor", "specularcolor", "background", "averagecolor", "emissioncolor",
        "refractioncolor", "clearcolor", "zthreshold", "othreshold"}},
      {classUniform, typePoint, 1, {"from", "to", "Np"}},
      {classUniform,
       typeString,
       1,
       {"texturename",
        "rgb",
        "archive",
        "include",
        "texture",
        "shader",
        "procedural",
        "serverresource",
        "resource",
        "display",
        "casts_shadows",
        "shadows",
        "zonal",
        "verbosity",
        "cache",
        "name",
        "shadinggroup",
        "algorithm",
        "interleave",
        "coordinatesystem",
        "sense",
        "framebufferaddr",
        "scanlinecallback",
        "resolutionunit",
        "compression",
        "zcompression",
        "rowsperstrip",
        "filename",
        "mpcachedir",
        "seedfile",
        "savefile",
        "resize",
        "__category"}},
      {classVarying, typeNormal, 1, {"N"}},
      {classVertex, typePoint, 1, {"P"}},
      {classVertex, typeFloat, 1, {"Pz", "_$w"}},
      {classVertex, typeHpoint, 1, {"Pw"}},
      {classVarying, typeColor, 1, {"Cs", "Os"}},
      {classVarying, typeFloat, 1, {"s", "t", "width", "__nondiffuse", "__nonspecular"}},
      {classVarying, typeFloat, 2, {"st"}},
      {classConstant, typeFloat, 1, {"constantwidth", "minwidth"}},
      {classUniform,
       typeInteger,
       1,
       {"look_behind",
        "patch_maxlevel",
        "patch_minlevel",
        "patch_splitdepth",
        "verbose",
        "maxsamples",
        "minsamples",
        "use_hierarchy",
        "max_raylevel",
        "debug",
        "has_caustics",
        "has_shadows",
        "shadowrays",
        "steps",
        "minpatchsamples",
        "prmanspecular",
        "cooktorrancespecular",
        "truedisplacement",
        "use_shadingrate",
        "visibility",
        "gridsize",
        "binary",
        "eyesplits",
        "jitter",
        "texturememory",
        "geommemory",
        "derivmemory",
        "enable gaussian",
        "enable lerp",
        "disable",
        "automatic",
        "pdisc",
        "pdisk",
        "endofframe",
        "profile_shaders",
        "merge",
        "nsamples",
        "primary",
        "secondary",
        "shadow",
        "udivisions",
        "vdivisions",
        "windowid",
        "windowdpy",
        "windowrc",
        "windowstyle",
        "windowvi",
        "windowcmap",
        "clearfb",
        "waitforlastframe",
        "doublebuffer",
        "dumpimage",
        "extremedisplacement",
        "doubleshaded",
        "outputalldeclares",
        "rasterorient",
        "subpixel",
        "strategy",
        "mpcache",
        "mpmemory",
        "mpcachestride",
        "ysplits",
        "timer",
        "opacitycull",
        "hair",
        "clampwidth",
        "safetyfile",
        "centered",
        "extrapolate",
        "curvethinning",
        "curvethinthreshold",
        "useprmandspy",
        "useprmannoise",
        "minvalid",
        "interpolate",
        "preseed",
        "stitch",
        "maxdepth",
        "vpimage",
        "vpdepth",
        "enable",
        "newgroup"}},
      {classUniform, typeInteger, 2, {"origin", "bucketsize"}},
      {classUniform, typeFloat, 2, {"colorclamp", "resolution"}},
      {classUniform, typeInteger, 2, {"windowlocation"}},
      {classUniform, typeFloat, 4, {"pickregion"}},
      {classUniform, typeMatrix, 1, {"transform"}},
      {classUniform, typeFloat, 6, {"zblur"}},
  };
  return groups;
}

// A token listed here must have no declaration, with "name" as the one exception since it is also
// among the uniform strings. Moving a token between this list and the groups changes both totals
// checked at the end of ExpectWholeTable.
const std::vector<const char*> internedOnly = {"box",         "catmull-rom",
                                               "gaussian",    "triangle",
                                               "sinc",        "filter",
                                               "swidth",      "twidth",
                                               "fill",        "fidelity",
                                               "samples",     "blur",
                                               "sblur",       "tblur",
                                               "bias",        "lerp",
                                               "gapbias",     "gapopt",
                                               "source",      "refblur",
                                               "srefblur",    "trefblur",
                                               "ignoreabove", "bilinear",
                                               "bicubic",     "linear",
                                               "cubic",       "comment",
                                               "structure",   "verbatim",
                                               "identifier",  "name",
                                               "ignore",      "print",
                                               "abort",       "handler",
                                               "constant",    "smooth",
                                               "hidden",      "paint",
                                               "inside",      "outside",
                                               "lh",          "rh",
                                               "periodic",    "nonperiodic",
                                               "clamp",       "black",
                                               "primitive",   "intersection",
                                               "union",       "difference",
                                               "perspective", "orthographic",
                                               "hole",        "crease",
                                               "corner",      "interpolateboundary",
                                               "raster",      "screen",
                                               "NDC",         "camera",
                                               "eye",         "world",
                                               "current",     "object"};

// The lookup comes in as a function so that a table and a writer go through identical checks; it
// must return null for an undeclared token. A failed ASSERT leaves only this helper, so the
// calling test carries on with its next statement.
void ExpectWholeTable(const std::function<const Declaration*(const char*)>& find) {
  size_t declared = 0;
  for (const StandardGroup& group : StandardGroups()) {
    for (const char* token : group.tokens) {
      SCOPED_TRACE(token);
      // Counted before the lookup is checked, so the total describes the expected list and not
      // what was found.
      ++declared;
      const Declaration* declaration = find(token);
      ASSERT_NE(nullptr, declaration);
      EXPECT_EQ(group.storageClass, declaration->storageClass);
      EXPECT_EQ(group.type, declaration->type);
      EXPECT_EQ(group.count, declaration->count);
      // Both sides are char pointers, so this compares addresses: the declaration must hold the
      // interned copy itself, and a separate buffer with the same text would fail.
      EXPECT_EQ(InternToken(token), declaration->token);
    }
  }
  // Guards the expected list against lost or added entries. The 82 single uniform integers, 33
  // uniform strings and 31 single uniform floats make up 146 of the 181, the smaller groups the
  // other 35.
  EXPECT_EQ(181u, declared);
  for (const char* token : internedOnly) {
    SCOPED_TRACE(token);
    if (std::string(token) == "name") continue;
    // Being interned must not make a token look declared, so the lookup has to give null here and
    // not a default declaration.
    EXPECT_EQ(nullptr, find(token));
  }
  // The 66 include "name", so 65 tokens are tested for having no declaration.
  EXPECT_EQ(66u, internedOnly.size());
}

// Uses a table of its own, which makes its size available; the size is what rules out declarations
// that neither list mentions.
TEST(StandardDeclarations, WholeTableInAFreshTable) {
  Declarations table;
  // Gives "Ka" a class and type that both differ from the standard uniform float, so the check of
  // the whole table fails unless filling replaces an existing entry.
  ParseDeclaration(table, "Ka", "varying color", nullptr, 0);  // overwritten
  EXPECT_TRUE(DeclareStandardTokens(table));
  ExpectWholeTable([&](const char* token) { return LookupDeclaration(table, token); });
  // "Ka" was there before the filling, so 181 also shows that its entry was replaced and not added
  // a second time. With every listed token found, an equal size leaves no room for an unlisted
  // one.
  EXPECT_EQ(181u, table.Size());
  // Filling it again changes nothing.
  EXPECT_TRUE(DeclareStandardTokens(table));
  // Only the size is checked after the second filling: a duplicate entry would raise it, while a
  // changed class or type would go unnoticed here.
  EXPECT_EQ(181u, table.Size());
}

// Looks tokens up through the writer and has no size to compare, so an extra declaration is
// noticed only if its token is in the interned-only list.
TEST(StandardDeclarations, WholeTableInEveryWriter) {
  CaptureWriter([](RibWriter& writer) {
    ExpectWholeTable([&](const char* token) { return writer.FindDeclaration(token); });
  });
}

TEST(StandardDeclarations, TokenVariablesPointAtInternedCopies) {
  // An empty capture comes first, so the variables are read after a context has been opened and
  // closed, whichever tests ran before.
  CaptureRib([] {});
  // These are pointer comparisons: equal text at another address would fail, so the variable can
  // be matched with an interned token without comparing characters.
  EXPECT_EQ(InternToken("Ka"), RI_KA);
  EXPECT_EQ(InternToken("box"), RI_BOX);
  EXPECT_EQ(InternToken("catmull-rom"), RI_CATMULLROM);
  EXPECT_EQ(InternToken("name"), RI_NAME);
  EXPECT_EQ(InternToken("_$w"), RI_DOLLARW);
  // These keep their literal text, "merge" and "origin" although declared.
  const struct {
    // The text is written out separately from the variable, so a variable holding the wrong word
    // is caught too.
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
  // Each entry needs both checks: the first compares characters, the second addresses. Together
  // they say that the variable has the right text but is not the interned copy, so comparing it by
  // pointer with an interned token finds no match.
  for (const auto& literal : literals) {
    SCOPED_TRACE(literal.text);
    EXPECT_STREQ(literal.text, literal.variable);
    EXPECT_NE(InternToken(literal.text), literal.variable);
  }
}

// A redeclared standard token is standard again in the next context.
TEST(StandardDeclarations, RedeclarationLastsUntilTheNextContext) {
  // The color supplies three values and the float one, so the number of values written after "Kr"
  // shows which declaration was in force.
  RtColor color = {1, 0, 0};
  RtFloat value = 0.5f;
  // With "Kr" declared a color, the writer takes three floats from the pointer and prints [1 0 0].
  EXPECT_EQ(std::string(ribHeader) + "Declare \"Kr\" \"color\"\nSurface \"s\" \"Kr\" [1 0 0]\n\n",
            CaptureRib([&] {
              RiDeclare("Kr", "color");
              RiSurface("s", "Kr", color, RI_NULL);
            }));
  // Nothing is redeclared in this capture, so one float is read and [0.5] printed. Had the color
  // declaration survived, three floats would be read through a pointer to a single one.
  EXPECT_EQ(std::string(ribHeader) + "Surface \"s\" \"Kr\" [0.5]\n\n",
            CaptureRib([&] { RiSurface("s", "Kr", &value, RI_NULL); }));
}

}  // namespace
}  // namespace quastor
