// The requests of RIB after the 3.2 binding, each as one whole statement in
// both encodings, and handles given by name or number.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::Encoding;
using test::Legible;

// All the calls go through one writer and are compared as one string, so a statement that is
// missing, doubled, out of order or run into its neighbour fails the test. A new request needs its
// call and its expected text at the same place in both sequences.
TEST(ModernStatements, EveryRequestOnce) {
  RtFloat weight = 0.25f;
  RtString reference = "tex1:resultRGB";
  // The array size belongs to the declaration: one value of float[2] takes both floats of weights.
  // The "reference" prefix changes what is stored, so baseColor points to a string naming a source
  // and not to three color floats.
  RtToken tokens[] = {"float[2] weights", "reference color baseColor"};
  RtFloat weights[] = {0.5f, 1.5f};
  RtPointer values[] = {weights, &reference};
  RtToken one[] = {"constant float w"};
  RtPointer oneValue[] = {&weight};
  RtBound bound = {-1, 1, -2, 2, 0, 3};
  RtInt dimensions[3] = {2, 1, 2};
  // One float for each vertex of the volume: 2 * 1 * 2 = 4, so the dimensions and this array must
  // change together.
  RtFloat density[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  RtToken volumeTokens[] = {"vertex float density"};
  RtPointer volumeValues[] = {density};
  // The two counts add up to the length of the vertex list: 4 + 3 = 7.
  RtInt nvertices[] = {4, 3};
  RtInt vertices[] = {0, 1, 2, 3, 1, 4, 2};
  RtToken tags[] = {"crease", "faceedit"};
  // Three counts a tag, in the order integers, floats, strings. "crease" has 2 1 0 and takes 0 1
  // and 2.5; "faceedit" has 1 0 1 and takes 7 and "hole". The argument arrays are shared by the
  // tags and used up in order, so their lengths are the sums 3, 1 and 1.
  RtInt nargs[] = {2, 1, 0, 1, 0, 1};
  RtInt intargs[] = {0, 1, 7};
  RtFloat floatargs[] = {2.5f};
  RtToken stringargs[] = {"hole"};
  RtString ptcnames[] = {"a.ptc", "b.ptc"};
  // Spacing is part of what is compared: integer arrays and the string arrays a statement writes
  // itself end in a blank before the bracket, as in [2 1 2 ], while float arrays and the string
  // value in a parameter list do not.
  const std::string expected =
      "Bxdf \"layered_surface\" \"gold\" \"float[2] weights\" [0.5 1.5] "
      "\"reference color baseColor\" [\"tex1:resultRGB\"]\n"
      "Pattern \"texture_lookup\" \"tex1\" \"constant float w\" [0.25]\n"
      "Light \"dome_light\" \"dome\"\n"
      "Integrator \"path_tracer\" \"main\"\n"
      "DisplayFilter \"background\" \"bg\"\n"
      "SampleFilter \"sample_clamp\" \"sf\"\n"
      "Displace \"displace\" \"bump\"\n"
      "Shader \"layer\" \"l1\" \"constant float w\" [0.25]\n"
      "Camera \"fisheye\" \"constant float w\" [0.25]\n"
      "DisplayChannel \"varying color Ci\"\n"
      "PixelSampleImager \"vignette\"\n"
      "VolumePixelSamples 2 3\n"
      "ArchiveBegin \"tree\"\nArchiveEnd\n"
      "IfBegin \"$pass == 'beauty'\"\nElseIf \"$pass == 'shadow'\" \"constant float w\" [0.25]\n"
      "Else\nIfEnd\n"
      "Resource \"bright\" \"attributes\" \"constant float w\" [0.25]\n"
      "ResourceBegin\nResourceEnd\n"
      "EditBegin \"attribute\"\nEditEnd\nEditWorldBegin \"base\"\nEditWorldEnd\n"
      "EditAttributeBegin \"obj\"\nEditAttributeEnd\n"
      "ScopedCoordinateSystem \"lamp\"\nSystem \"echo \\\"hi\\\"\"\n"
      "Volume \"box\" [-1 1 -2 2 0 3] [2 1 2 ] \"vertex float density\" [0.1 0.2 0.3 0.4]\n"
      "HierarchicalSubdivisionMesh \"catmull-clark\" [4 3 ] [0 1 2 3 1 4 2 ] "
      "[\"crease\" \"faceedit\" ] [2 1 0 1 0 1 ] [0 1 7 ] [2.5] [\"hole\" ]\n"
      "Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" \"constant float w\" [0.25]\n"
      "MakeBrickMap [\"a.ptc\" \"b.ptc\" ] \"out.bkm\" \"constant float w\" [0.25]\n";
  // Where the parameter count is 0 the token and value arrays may be null, and the statement ends
  // after its own arguments.
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) {
              w.BxdfV("layered_surface", "gold", 2, tokens, values);
              w.PatternV("texture_lookup", "tex1", 1, one, oneValue);
              w.LightV("dome_light", "dome", 0, nullptr, nullptr);
              w.IntegratorV("path_tracer", "main", 0, nullptr, nullptr);
              w.DisplayFilterV("background", "bg", 0, nullptr, nullptr);
              w.SampleFilterV("sample_clamp", "sf", 0, nullptr, nullptr);
              w.DisplaceV("displace", "bump", 0, nullptr, nullptr);
              w.ShaderV("layer", "l1", 1, one, oneValue);
              w.CameraV("fisheye", 1, one, oneValue);
              w.DisplayChannelV("varying color Ci", 0, nullptr, nullptr);
              w.PixelSampleImagerV("vignette", 0, nullptr, nullptr);
              w.VolumePixelSamples(2, 3);
              w.ArchiveBeginV("tree", 0, nullptr, nullptr);
              w.ArchiveEnd();
              w.IfBeginV("$pass == 'beauty'", 0, nullptr, nullptr);
              w.ElseIfV("$pass == 'shadow'", 1, one, oneValue);
              w.Else();
              w.IfEnd();
              w.ResourceV("bright", "attributes", 1, one, oneValue);
              w.ResourceBegin();
              w.ResourceEnd();
              w.EditBeginV("attribute", 0, nullptr, nullptr);
              w.EditEnd();
              w.EditWorldBeginV("base", 0, nullptr, nullptr);
              w.EditWorldEnd();
              w.EditAttributeBegin("obj");
              w.EditAttributeEnd();
              w.ScopedCoordinateSystem("lamp");
              // The quotes inside the command come out escaped, so the command remains a single
              // RIB string.
              w.System("echo \"hi\"");
              w.VolumeV("box", bound, dimensions, 1, volumeTokens, volumeValues);
              w.HierarchicalSubdivisionMeshV("catmull-clark", 2, nvertices, vertices, 2, tags,
                                             nargs, intargs, floatargs, stringargs, 0, nullptr,
                                             nullptr);
              // The functions are passed as pointers but written as names, and the name need not
              // match the C identifier: this one becomes "DelayedReadArchive2".
              w.Procedural2V(RiProc2DelayedReadArchive, RiSimpleBound, 1, one, oneValue);
              w.MakeBrickMapV(2, ptcnames, "out.bkm", 1, one, oneValue);
            }));
}

// Floats of lists, bounds and arrays take the binary encoding; the numbers a
// statement formats itself stay text.
TEST(ModernStatements, BinaryFloats) {
  // The six floats of the bound become one binary array: C8, the count 06, then four bytes a float
  // with the high byte first. 1 is 3F 80 00 00, and its first byte shows as "?" because Legible
  // leaves printable bytes alone.
  RtBound bound = {0, 1, 0, 1, 0, 1};
  RtInt dimensions[3] = {1, 1, 1};
  RtFloat weight = 0.5f;
  RtToken one[] = {"constant float w"};
  RtPointer oneValue[] = {&weight};
  EXPECT_EQ(
      "Volume \"box\" <C8><06><00><00><00><00>?<80><00><00><00><00><00><00>?<80><00><00><00>"
      "<00><00><00>?<80><00><00> [1 1 1 ]\n"
      "Pattern \"p\" \"h\" \"constant float w\" <C8><01>?<00><00><00>\n"
      "VolumePixelSamples 2 2\n",
      Legible(CaptureWriter(
          [&](RibWriter& w) {
            // The dimensions are integers and stay a text array, even right after a binary bound.
            w.VolumeV("box", bound, dimensions, 0, nullptr, nullptr);
            w.PatternV("p", "h", 1, one, oneValue);
            w.VolumePixelSamples(2, 2);
          },
          Encoding::binary)));
}

// A volume's varying parameters take the bound's eight corners; the vertex
// count is the product of the dimensions, a negative one counting as 0.
TEST(ModernStatements, VolumeClassCounts) {
  RtBound bound = {0, 1, 0, 1, 0, 1};
  // The vertex count is 3 * 0 * 2 = 0, so "vertex float b" gets an empty array although its
  // pointer has eight floats behind it. The dimensions themselves are still written as given, -1
  // included.
  RtInt flat[3] = {3, -1, 2};
  RtFloat corners[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RtToken tokens[] = {"varying float a", "vertex float b"};
  RtPointer values[] = {corners, corners};
  EXPECT_EQ(
      "Volume \"box\" [0 1 0 1 0 1] [3 -1 2 ] \"varying float a\" [1 2 3 4 5 6 7 8] "
      "\"vertex float b\" []\n",
      CaptureWriter([&](RibWriter& w) { w.VolumeV("box", bound, flat, 2, tokens, values); }));
}

// Any procedural function but the standard ones is refused: nothing is
// written, and the report goes to standard error.
TEST(ModernStatements, UnknownProcedural2FunctionsWriteNothing) {
  // Capturing starts before the calls because the reports are printed while they run.
  testing::internal::CaptureStderr();
  const std::string written = CaptureWriter([&](RibWriter& w) {
    // Either pointer alone is enough for a refusal: here the bound function is null, in the next
    // call the subdivision function. That makes two reports for three calls.
    w.Procedural2V(RiProc2DynamicLoad, nullptr, 0, nullptr, nullptr);
    w.Procedural2V(nullptr, RiSimpleBound, 0, nullptr, nullptr);
    // A valid call after the refused ones shows that the writer carries on and left no partial
    // statement behind.
    w.Procedural2V(RiProc2DynamicLoad, RiSimpleBound, 0, nullptr, nullptr);
  });
  EXPECT_EQ("libquastor error: procedural type\nlibquastor error: procedural type\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ("Procedural2 \"DynamicLoad\" \"SimpleBound\"\n", written);
}

// "__handleid" in a light's or object's list names its handle: a string is
// written quoted and Illuminate/ObjectInstance write it back by name; an
// integer is written as given, and the writer's own numbers go on above it.
// Without one, numbers count as before.
TEST(ModernStatements, HandlesGivenByNameOrNumber) {
  // The handle is taken out of the list and written after the shader name, so a light whose list
  // held nothing else has no parameters left.
  RtString key = "key";
  RtString tree = "tree";
  RtInt seven = 7;
  RtFloat intensity = 2;
  // Without a type in the token the value is read as a string, so it must point to an RtString; an
  // integer handle needs the "int" spelled out, as below.
  RtToken named[] = {"intensity", "__handleid"};
  RtPointer namedValues[] = {&intensity, &key};
  RtToken numbered[] = {"int __handleid"};
  RtPointer numberedValues[] = {&seven};
  RtToken object[] = {"string __handleid"};
  RtPointer objectValues[] = {&tree};
  EXPECT_EQ(
      "LightSource \"spotlight\" \"key\" \"intensity\" [2]\n"
      "AreaLightSource \"arealight\" 7\n"
      "LightSource \"pointlight\" 8\n"
      "Illuminate \"key\" 1\nIlluminate 7 0\nIlluminate 8 1\n"
      "Light \"rect_light\" \"rect\"\nIlluminate \"rect\" 0\n"
      "ObjectBegin \"tree\"\nObjectEnd\nObjectBegin 1\nObjectEnd\n"
      "ObjectInstance \"tree\"\nObjectInstance 1\n",
      CaptureWriter([&](RibWriter& w) {
        RtLightHandle a = w.LightSourceV("spotlight", 2, named, namedValues);
        RtLightHandle b = w.AreaLightSourceV("arealight", 1, numbered, numberedValues);
        // No handle given: the counter goes on from the 7 of the light before, hence 8.
        RtLightHandle c = w.LightSourceV("pointlight", 0, nullptr, nullptr);
        w.Illuminate(a, 1);
        w.Illuminate(b, 0);
        w.Illuminate(c, 1);
        // LightV takes its handle from its second argument, with no "__handleid", and what it
        // returns works in Illuminate like the others.
        w.Illuminate(w.LightV("rect_light", "rect", 0, nullptr, nullptr), 0);
        RtObjectHandle t = w.ObjectBeginV(1, object, objectValues);
        w.ObjectEnd();
        // Objects count apart from lights: the lights have reached 8, yet this one is 1. The named
        // object before it used up no number.
        RtObjectHandle u = w.ObjectBeginV(0, nullptr, nullptr);
        w.ObjectEnd();
        w.ObjectInstance(t);
        w.ObjectInstance(u);
      }));
}

}  // namespace
}  // namespace quastor
