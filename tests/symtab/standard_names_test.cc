/*
 * Checks the lookups between names and the standard filters, bases, error handlers and
 * procedurals, mostly by going from name to value and back for each table row. It then tries near
 * misses, such as another letter case, a null name or a function outside the set, to show that
 * matching is exact. The last two tests cover the predicates that classify output destinations and
 * recognise the stream's header line.
 */
#include "symtab/standard_names.h"

#include <gtest/gtest.h>

#include <string>

#include "common/rib_header.h"

namespace quastor {
namespace {

// These three have the signatures of the standard callbacks but other addresses, so the reverse
// lookups must not find a name for them.
RtFloat OtherFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 0; }
RtVoid OtherHandler(RtInt, RtInt, const char*) {}
RtVoid OtherProcedural(RtPointer, RtFloat) {}

// Every standard filter is found by its name and named back; "" is the
// null filter both ways; other names are refused and leave the result as it
// was, other functions are named "".
TEST(StandardNames, FiltersBothWays) {
  const struct {
    const char* name;
    RtFilterFunc filter;
  } cases[] = {{"gaussian", RiGaussianFilter},
               {"box", RiBoxFilter},
               {"triangle", RiTriangleFilter},
               {"catmull-rom", RiCatmullRomFilter},
               {"sinc", RiSincFilter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to a filter outside the table, so a lookup that returned true without storing a
    // result would fail the next comparison.
    RtFilterFunc found = OtherFilter;
    EXPECT_TRUE(FilterByName(c.name, &found));
    EXPECT_EQ(found, c.filter);
    EXPECT_STREQ(FilterName(c.filter), c.name);
  }
  RtFilterFunc found = OtherFilter;
  // The empty name succeeds with a null filter, so callers must tell failure by the return value
  // and not by a null result.
  EXPECT_TRUE(FilterByName("", &found));
  EXPECT_EQ(found, nullptr);
  // The cast gives every element the type const char*; a bare nullptr would stop the loop's list
  // type from being deduced.
  for (const char* unknown :
       {"Gaussian", "gaussian ", "bessel", static_cast<const char*>(nullptr)}) {
    // Set again on each pass, so a value written for one unknown name cannot affect the check of
    // the next.
    found = OtherFilter;
    EXPECT_FALSE(FilterByName(unknown, &found));
    EXPECT_EQ(found, OtherFilter);
  }
  EXPECT_STREQ(FilterName(OtherFilter), "");
  EXPECT_STREQ(FilterName(nullptr), "");
}

// Bases by address only: a copy of a standard matrix has no name.
TEST(StandardNames, BasesBothWays) {
  const struct {
    const char* name;
    // A pointer to the first row of four floats, so comparing two bases compares addresses and not
    // their 16 numbers.
    RtFloat (*basis)[4];
  } cases[] = {{"bezier", RiBezierBasis},
               {"b-spline", RiBSplineBasis},
               {"catmull-rom", RiCatmullRomBasis},
               {"hermite", RiHermiteBasis},
               {"power", RiPowerBasis}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BasisByName(c.name), c.basis);
    EXPECT_STREQ(BasisName(c.basis), c.name);
  }
  RtBasis copy;
  // Splits k into row and column: k = 6 copies element [1][2].
  for (int k = 0; k < 16; ++k) copy[k / 4][k % 4] = RiBezierBasis[k / 4][k % 4];
  EXPECT_EQ(BasisName(copy), nullptr);
  EXPECT_EQ(BasisByName("Bezier"), nullptr);
  EXPECT_EQ(BasisByName(""), nullptr);
  EXPECT_EQ(BasisByName(nullptr), nullptr);
}

TEST(StandardNames, ErrorHandlersBothWays) {
  const struct {
    const char* name;
    RtErrorHandler handler;
  } cases[] = {{"ignore", RiErrorIgnore}, {"print", RiErrorPrint}, {"abort", RiErrorAbort}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorHandlerByName(c.name), c.handler);
    EXPECT_STREQ(ErrorHandlerName(c.handler), c.name);
  }
  // An unknown handler gives null, unlike an unknown filter, whose name is an empty string.
  EXPECT_EQ(ErrorHandlerName(OtherHandler), nullptr);
  EXPECT_EQ(ErrorHandlerByName("Abort"), nullptr);
  EXPECT_EQ(ErrorHandlerByName(nullptr), nullptr);
}

// Each procedural with the number of data strings it is written with.
TEST(StandardNames, ProceduralsBothWays) {
  const struct {
    const char* name;
    RtProcSubdivFunc function;
    int strings;
  } cases[] = {{"DelayedReadArchive", RiProcDelayedReadArchive, 1},
               {"RunProgram", RiProcRunProgram, 2},
               {"DynamicLoad", RiProcDynamicLoad, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StandardProcedural* byName = FindProcedural(c.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->function, c.function);
    EXPECT_EQ(byName->strings, c.strings);
    // Both overloads must return the same entry, not merely one with equal contents.
    EXPECT_EQ(FindProcedural(c.function), byName);
  }
  EXPECT_EQ(FindProcedural(OtherProcedural), nullptr);
  EXPECT_EQ(FindProcedural("runprogram"), nullptr);
  // The cast selects the overload taking a name; a plain nullptr would fit the function pointer
  // overload equally well.
  EXPECT_EQ(FindProcedural(static_cast<const char*>(nullptr)), nullptr);
}

// In these rows a renderer name is also a pipe destination, while a leading bar makes a pipe
// without a renderer, even with no command after it. Renderer names match whole: "prman2" and
// "./prman" are neither.
TEST(StandardNames, PipeDestinations) {
  const struct {
    const char* destination;
    bool renderer, pipe;
  } cases[] = {{"korvel", true, true},    {"zel", true, true},         {"prman", true, true},
               {"|cat", false, true},     {"|", false, true},          {"prman2", false, false},
               {"./prman", false, false}, {"scene.rib", false, false}, {"", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(IsRendererName(c.destination), c.renderer);
    EXPECT_EQ(IsPipeDestination(c.destination), c.pipe);
  }
  EXPECT_FALSE(IsPipeDestination(nullptr));
}

// Only the writer's own header line, at the very start of an input, is the
// header: an entity's header and the same line later are kept.
TEST(StreamHeader, OnlyTheWritersLineAtTheStart) {
  // Each row after the first changes one condition of the accepted case: the position, the text,
  // or the structure flag. A leading space or a trailing word is enough to refuse the line.
  const struct {
    bool structure;
    const char* text;
    bool atStart;
    bool header;
  } cases[] = {{true, "RenderMan RIB-Structure 1.0", true, true},
               {true, "RenderMan RIB-Structure 1.0", false, false},
               {true, "RenderMan RIB-Structure 1.0 Entity", true, false},
               {true, "RenderMan RIB", true, false},
               {false, "RenderMan RIB-Structure 1.0", true, false},
               {true, " RenderMan RIB-Structure 1.0", true, false},
               {true, "", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.atStart ? " at the start" : " later"));
    EXPECT_EQ(IsStreamHeader(c.structure, c.text, c.atStart), c.header);
  }
}

}  // namespace
}  // namespace quastor
