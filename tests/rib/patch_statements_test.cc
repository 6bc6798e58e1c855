/*
 * Checks the RIB output that RibWriter produces for bases, patches, patch meshes, NURBS patches
 * and trim curves, in ascii and, for part of the cases, in binary encoding. Calls run inside
 * CaptureWriter, which returns what was written, and the result is compared with literal text.
 * Where a statement takes parameters, a ClassProbe supplies them and ClassProbe::Expected gives
 * their text for a vertex, varying and uniform count, so a wrong count shows as different text.
 * The state that outlives a statement here is basisSteps: Basis sets it, bicubic meshes divide by
 * it, and some blocks restore it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/class_probe.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::ClassProbe;
using test::Encoding;
using test::FromHex;
using test::Legible;

// The five standard bases are written by name, and the steps are kept as
// given, whatever they are.
TEST(Basis, StandardBasesByNameAndStepsKept) {
  struct Case {
    // The matrices are held by pointer because the writer picks the name by address; a copy stored
    // in the case would be written as sixteen numbers instead.
    RtFloat (*u)[4];
    RtInt uStep;
    RtFloat (*v)[4];
    RtInt vStep;
    const char* expected;
  };
  const Case cases[] = {
      {RiBezierBasis, 3, RiBezierBasis, 3, "Basis \"bezier\" 3 \"bezier\" 3\n"},
      {RiCatmullRomBasis, 1, RiBSplineBasis, 1, "Basis \"catmull-rom\" 1 \"b-spline\" 1\n"},
      {RiHermiteBasis, 2, RiPowerBasis, 4, "Basis \"hermite\" 2 \"power\" 4\n"},
      {RiBezierBasis, 0, RiPowerBasis, -2, "Basis \"bezier\" 0 \"power\" -2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
      EXPECT_EQ(c.expected, CaptureWriter(
                                [&](RibWriter& w) {
                                  w.Basis(c.u, c.uStep, c.v, c.vStep);
                                  // The steps must also reach basisSteps unchanged, 0 and -2
                                  // included, since PatchMeshV reads them from there later. Basis
                                  // itself rejects nothing; an unusable step is reported only when
                                  // a bicubic mesh needs it.
                                  EXPECT_EQ(c.uStep, w.basisSteps.U());
                                  EXPECT_EQ(c.vStep, w.basisSteps.V());
                                },
                                encoding));
    }
  }
}

// Recognition is by address: the same values in a matrix of one's own are
// written as sixteen numbers, binary floats in binary mode.
TEST(Basis, CopyOfStandardValuesIsWrittenAsNumbers) {
  RtBasis copy;
  std::memcpy(copy, RiBezierBasis, sizeof copy);
  auto call = [&](RibWriter& w) { w.Basis(copy, 3, RiPowerBasis, 4); };
  EXPECT_EQ("Basis [-1 3 -3 1 3 -6 3 0 -3 3 0 0 1 0 0 0] 3 \"power\" 4\n", CaptureWriter(call));
  // Only the matrix changes form in binary mode: the statement name, the steps and the quoted
  // basis name stay text. The byte after C8 is the number of floats, here 10 hex for 16, and each
  // float follows in four bytes, high byte first, so -1 is BF 80 00 00.
  EXPECT_EQ(Legible("Basis " +
                    FromHex("C8 10 BF 80 00 00 40 40 00 00 C0 40 00 00 3F 80 00 00"
                            " 40 40 00 00 C0 C0 00 00 40 40 00 00 00 00 00 00"
                            " C0 40 00 00 40 40 00 00 00 00 00 00 00 00 00 00"
                            " 3F 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00") +
                    " 3 \"power\" 4\n"),
            Legible(CaptureWriter(call, Encoding::binary)));
}

// "bilinear" has 4 control points; every other type, misspelt or not, 16.
TEST(PatchStatements, PatchCountsByType) {
  struct Case {
    RtToken type;
    int vertex;
  };
  const Case cases[] = {{"bilinear", 4}, {"bicubic", 16}, {"Bilinear", 16}, {"quartic", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ClassProbe probe;
    // Only the vertex count depends on the type. Varying stays at 4, one value for each corner,
    // and uniform at 1, as a single patch is one face.
    EXPECT_EQ("Patch \"" + std::string(c.type) + "\"" + ClassProbe::Expected(c.vertex, 4, 1),
              CaptureWriter(
                  [&](RibWriter& w) { w.PatchV(c.type, probe.n, probe.tokens, probe.values); }));
  }
}

// A bilinear direction has nu - 1 segments, or nu when periodic. A bicubic one has (nu - 4) / step
// + 1, or nu / step when periodic. Uniform is the product of the segments; varying multiplies
// segments + 1 for an open direction and segments for a periodic one. For bicubic 5 open by 4
// periodic at steps 1, that is 2 and 4 segments, so varying is 3 * 4 = 12 and uniform 2 * 4 = 8.
// Vertex is always nu * nv.
TEST(PatchStatements, PatchMeshCountsByTypeWrapAndStep) {
  struct Case {
    RtToken type;
    RtInt nu;
    RtToken uwrap;
    RtInt nv;
    RtToken vwrap;
    RtInt uStep, vStep;
    int vertex, varying, uniform;
  };
  const Case cases[] = {
      {"bilinear", 3, "nonperiodic", 3, "nonperiodic", 3, 3, 9, 9, 4},
      {"bilinear", 4, "periodic", 2, "nonperiodic", 3, 3, 8, 8, 4},
      {"bilinear", 2, "nonperiodic", 2, "nonperiodic", 3, 3, 4, 4, 1},
      // Only the exact word wraps.
      {"bilinear", 4, "Periodic", 2, "nonperiodic", 3, 3, 8, 8, 3},
      // Bilinear meshes ignore the steps, even unusable ones.
      {"bilinear", 3, "nonperiodic", 2, "periodic", 0, -1, 6, 6, 4},
      {"bicubic", 4, "nonperiodic", 4, "nonperiodic", 3, 3, 16, 4, 1},
      {"bicubic", 7, "nonperiodic", 4, "nonperiodic", 3, 3, 28, 6, 2},
      {"bicubic", 6, "periodic", 6, "periodic", 3, 3, 36, 4, 4},
      {"bicubic", 5, "nonperiodic", 4, "periodic", 1, 1, 20, 12, 8},
      // Each direction divides by its own step: u 2 segments, v 2.
      {"bicubic", 6, "nonperiodic", 5, "nonperiodic", 2, 1, 30, 9, 4},
  };
  for (const Case& c : cases) {
    std::string head = "PatchMesh \"" + std::string(c.type) + "\" " + std::to_string(c.nu) + " \"" +
                       c.uwrap + "\" " + std::to_string(c.nv) + " \"" + c.vwrap + "\"";
    // The steps are not part of the PatchMesh text, so the trace adds them to tell apart cases
    // that differ only there.
    SCOPED_TRACE(head + " steps " + std::to_string(c.uStep) + " " + std::to_string(c.vStep));
    ClassProbe probe;
    EXPECT_EQ(head + ClassProbe::Expected(c.vertex, c.varying, c.uniform),
              CaptureWriter([&](RibWriter& w) {
                // Setting the steps directly keeps a Basis line out of the captured text and
                // allows steps for which no basis is named.
                w.basisSteps.Set(c.uStep, c.vStep);
                w.PatchMeshV(c.type, c.nu, c.uwrap, c.nv, c.vwrap, probe.n, probe.tokens,
                             probe.values);
              }));
  }
}

// Ties the two statements together: with steps of 1, 7 points give (7 - 4) / 1 + 1 = 4 segments in
// u and 4 points give 1 in v, so varying is 5 * 2 = 10 and uniform 4. Steps of 3 would give 6 and
// 2.
TEST(PatchStatements, PatchMeshUsesTheStepsOfBasis) {
  ClassProbe probe;
  EXPECT_EQ(
      "Basis \"catmull-rom\" 1 \"b-spline\" 1\n"
      "PatchMesh \"bicubic\" 7 \"nonperiodic\" 4 \"nonperiodic\"" +
          ClassProbe::Expected(28, 10, 4),
      CaptureWriter([&](RibWriter& w) {
        w.Basis(RiCatmullRomBasis, 1, RiBSplineBasis, 1);
        w.PatchMeshV("bicubic", 7, "nonperiodic", 4, "nonperiodic", probe.n, probe.tokens,
                     probe.values);
      }));
}

// The steps belong to the attributes: a frame, world or attribute block
// restores the steps it began with, so a bicubic 7 x 4 mesh after one takes
// the counts of steps 3 (2 x 1 segments) whatever the block's Basis set,
// and those of steps 1 (4 x 1) where nothing restored them. Transform,
// solid and object blocks save no attributes; an end without its begin
// changes nothing; an end closes the blocks left open inside its own.
void StepsOne(RibWriter& w) { w.Basis(RiBSplineBasis, 1, RiBSplineBasis, 1); }

TEST(PatchStatements, BlocksThatSaveAttributesRestoreTheSteps) {
  struct Case {
    // The % marks where the Basis line falls among the block statements; it is replaced before the
    // comparison.
    const char* blocks;
    void (*calls)(RibWriter&);
    // These two counts reveal which steps are in force after the calls: 6 and 2 for steps of 3, 10
    // and 4 for steps of 1. The vertex count is 28 either way, so it cannot tell them apart.
    int varying, uniform;
  };
  const char basis[] = "Basis \"b-spline\" 1 \"b-spline\" 1\n";
  const Case cases[] = {
      {"AttributeBegin\n%AttributeEnd\n",
       [](RibWriter& w) {
         w.AttributeBegin();
         StepsOne(w);
         w.AttributeEnd();
       },
       6, 2},
      {"FrameBegin 1\n%FrameEnd\n",
       [](RibWriter& w) {
         w.FrameBegin(1);
         StepsOne(w);
         w.FrameEnd();
       },
       6, 2},
      {"WorldBegin\n%WorldEnd\n",
       [](RibWriter& w) {
         w.WorldBegin();
         StepsOne(w);
         w.WorldEnd();
       },
       6, 2},
      {"WorldBegin\nAttributeBegin\n%WorldEnd\n",
       [](RibWriter& w) {
         // WorldEnd closes the attribute block too, yet no AttributeEnd appears in the expected
         // text: the steps go back to those from before WorldBegin, and only the statements called
         // are written.
         w.WorldBegin();
         w.AttributeBegin();
         StepsOne(w);
         w.WorldEnd();
       },
       6, 2},
      {"TransformBegin\n%TransformEnd\n",
       [](RibWriter& w) {
         w.TransformBegin();
         StepsOne(w);
         w.TransformEnd();
       },
       10, 4},
      {"SolidBegin \"union\"\n%SolidEnd\n",
       [](RibWriter& w) {
         w.SolidBegin("union");
         StepsOne(w);
         w.SolidEnd();
       },
       10, 4},
      {"ObjectBegin 1\n%ObjectEnd\n",
       [](RibWriter& w) {
         w.ObjectBegin();
         StepsOne(w);
         w.ObjectEnd();
       },
       10, 4},
      {"%AttributeEnd\n",
       [](RibWriter& w) {
         StepsOne(w);
         w.AttributeEnd();
       },
       10, 4},
      {"WorldBegin\n%AttributeEnd\n",
       [](RibWriter& w) {
         // The innermost open block is a world, so AttributeEnd has no partner here. Its text is
         // still written, but it must not pop what WorldBegin saved.
         w.WorldBegin();
         StepsOne(w);
         w.AttributeEnd();
       },
       10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    std::string blocks = c.blocks;
    // Each case needs exactly one %: without it find returns npos and replace throws, and a second
    // one would stay in the expected text.
    blocks.replace(blocks.find('%'), 1, basis);
    ClassProbe probe;
    EXPECT_EQ(blocks + "PatchMesh \"bicubic\" 7 \"nonperiodic\" 4 \"nonperiodic\"" +
                  ClassProbe::Expected(28, c.varying, c.uniform),
              CaptureWriter([&](RibWriter& w) {
                c.calls(w);
                w.PatchMeshV("bicubic", 7, "nonperiodic", 4, "nonperiodic", probe.n, probe.tokens,
                             probe.values);
              }));
  }
}

// Extreme arguments give counts far below 0, which take no values: the
// counts are worked out without wrapping, so none becomes a large positive
// count that would read past the caller's arrays.
TEST(PatchStatements, ExtremeArgumentsNeverWrapTheCounts) {
  struct Case {
    const char* head;
    void (*call)(RibWriter&, ClassProbe&);
  };
  const Case cases[] = {
      {"PatchMesh \"bicubic\" -2147483648 \"nonperiodic\" 4 \"nonperiodic\"",
       [](RibWriter& w, ClassProbe& p) {
         // In 32 bits, INT32_MIN - 4 would wrap to 2147483644 and yield hundreds of millions of
         // segments, and INT32_MIN * 4 would wrap to 0. The expected text has no values in any
         // class.
         w.PatchMeshV("bicubic", INT32_MIN, "nonperiodic", 4, "nonperiodic", p.n, p.tokens,
                      p.values);
       }},
      {"NuPatch 2147483647 -2147483648 [] 0.000000 1.000000 -2147483648 2147483647 [] "
       "0.000000 1.000000 ",
       [](RibWriter& w, ClassProbe& p) {
         // Null knots are allowed here because points + order is -1 in both directions, so nothing
         // is read and [] is written. The segment counts are harder: 2147483647 + 2147483648 + 1 =
         // 4294967296 in u and -4294967294 in v, whose product does not fit in a signed 64-bit
         // integer either.
         w.NuPatchV(INT32_MAX, INT32_MIN, nullptr, 0, 1, INT32_MIN, INT32_MAX, nullptr, 0, 1, p.n,
                    p.tokens, p.values);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    ClassProbe probe;
    EXPECT_EQ(c.head + ClassProbe::Expected(0, 0, 0),
              CaptureWriter([&](RibWriter& w) { c.call(w, probe); }));
  }
}

// A mesh that cannot be counted is reported and left out entirely, so the
// next statement stands on its own line.
TEST(PatchStatements, PatchMeshRefusedWritesNothing) {
  struct Case {
    RtToken type;
    RtInt uStep, vStep;
    const char* message;
  };
  // Unlike Patch, which counts an unknown type as 16 points, PatchMesh refuses it. The type is
  // checked first, so bspline with steps of 0 gives one message only; for bicubic both steps are
  // checked, u before v, and each bad one gets its own message.
  const Case cases[] = {
      {"Bilinear", 3, 3, "quastor: unknown patch type Bilinear\n"},
      {"bspline", 0, 0, "quastor: unknown patch type bspline\n"},
      {"bicubic", 3, 0, "libquastor error: PatchMesh needs a v step above 0, not 0\n"},
      {"bicubic", -1, 3, "libquastor error: PatchMesh needs a u step above 0, not -1\n"},
      {"bicubic", 0, -2,
       "libquastor error: PatchMesh needs a u step above 0, not 0\n"
       "libquastor error: PatchMesh needs a v step above 0, not -2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ClassProbe probe;
    // Capturing has to start before the writer runs, and GetCapturedStderr ends it, so every case
    // starts and ends its own capture.
    testing::internal::CaptureStderr();
    std::string written = CaptureWriter([&](RibWriter& w) {
      w.basisSteps.Set(c.uStep, c.vStep);
      w.PatchMeshV(c.type, 4, "nonperiodic", 4, "nonperiodic", probe.n, probe.tokens, probe.values);
      // A following statement exposes leftovers: a head or a lone newline from the refused mesh
      // would show up before WorldBegin.
      w.WorldBegin();
    });
    EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
    EXPECT_EQ("WorldBegin\n", written);
  }
}

TEST(PatchStatements, VarargFormsMatchV) {
  // 48 floats are the 16 points of a bicubic patch, the largest need here; the 2 x 3 mesh reads 18
  // and the 2 x 2 NuPatch 12. Distinct values make a shifted or shortened read visible.
  RtFloat points[48] = {};
  for (int i = 0; i < 48; ++i) points[i] = static_cast<RtFloat>(i);
  RtToken tokens[] = {"P"};
  RtPointer values[] = {points};
  RtFloat knots[] = {0, 0, 1, 1};
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) { w.PatchV("bicubic", 1, tokens, values); }),
            CaptureWriter([&](RibWriter& w) { w.Patch("bicubic", "P", points, RI_NULL); }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) {
              w.PatchMeshV("bilinear", 2, "nonperiodic", 3, "nonperiodic", 1, tokens, values);
            }),
            CaptureWriter([&](RibWriter& w) {
              w.PatchMesh("bilinear", 2, "nonperiodic", 3, "nonperiodic", "P", points, RI_NULL);
            }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) {
              w.NuPatchV(2, 2, knots, 0, 1, 2, 2, knots, 0, 1, 1, tokens, values);
            }),
            CaptureWriter([&](RibWriter& w) {
              w.NuPatch(2, 2, knots, 0, 1, 2, 2, knots, 0, 1, "P", points, RI_NULL);
            }));
}

TEST(PatchStatements, TrimCurveText) {
  // One loop with one curve of order 3 and 3 points, hence 3 + 3 = 6 knots and one minimum and
  // maximum.
  RtInt ncurves[] = {1}, order[] = {3}, npoints[] = {3};
  RtFloat knots[] = {0, 0, 0, 1, 1, 1}, minimum[] = {0}, maximum[] = {1};
  RtFloat u[] = {0, 0.5f, 1}, v[] = {0, 1, 0}, w[] = {1, 1, 1};
  auto call = [&](RibWriter& writer) {
    writer.TrimCurve(1, ncurves, order, knots, minimum, maximum, npoints, u, v, w);
  };
  EXPECT_EQ("TrimCurve [1 ][3 ][0 0 0 1 1 1] [0] [1] [3 ][0 0.5 1] [0 1 0] [1 1 1]\n",
            CaptureWriter(call));
  const std::string zero = "00 00 00 00 ", one = "3F 80 00 00 ", half = "3F 00 00 00 ";
  // The integer arrays stay text in binary mode, with a space after each number, while the float
  // arrays become C8, a count and the floats.
  EXPECT_EQ(
      Legible("TrimCurve [1 ][3 ]" + FromHex("C8 06 " + zero + zero + zero + one + one + one) +
              " " + FromHex("C8 01 " + zero) + " " + FromHex("C8 01 " + one) + " [3 ]" +
              FromHex("C8 03 " + zero + half + one) + " " + FromHex("C8 03 " + zero + one + zero) +
              " " + FromHex("C8 03 " + one + one + one) + "\n"),
      Legible(CaptureWriter(call, Encoding::binary)));
}

// Knots are order + points per curve, coordinates the points of all curves
// of all loops.
TEST(PatchStatements, TrimCurveCountsOverLoopsAndCurves) {
  // Two loops hold 2 + 1 = 3 curves, so order, npoints, minimum and maximum have 3 entries. Knots
  // total (2 + 2) + (3 + 3) + (2 + 2) = 14 and coordinates 2 + 3 + 2 = 7. The running values show
  // at once if an array is cut short.
  RtInt ncurves[] = {2, 1}, order[] = {2, 3, 2}, npoints[] = {2, 3, 2};
  RtFloat knots[14], minimum[] = {0, 0.25f, 0.5f}, maximum[] = {1, 2, 3};
  for (int i = 0; i < 14; ++i) knots[i] = static_cast<RtFloat>(i);
  RtFloat u[] = {1, 2, 3, 4, 5, 6, 7}, v[] = {11, 12, 13, 14, 15, 16, 17},
          w[] = {21, 22, 23, 24, 25, 26, 27};
  EXPECT_EQ(
      "TrimCurve [2 1 ][2 3 2 ][0 1 2 3 4 5 6 7 8 9 10 11 12 13] [0 0.25 0.5] [1 2 3] [2 3 2 ]"
      "[1 2 3 4 5 6 7] [11 12 13 14 15 16 17] [21 22 23 24 25 26 27]\n",
      CaptureWriter([&](RibWriter& writer) {
        writer.TrimCurve(2, ncurves, order, knots, minimum, maximum, npoints, u, v, w);
      }));
}

// A range is its "%f" text when that reads back as the same float, else the
// shortest text that does: no range changes its value, and a conversion
// cannot turn a non-zero range into 0.
TEST(PatchStatements, NuPatchRangesKeepTheirValue) {
  struct Case {
    RtFloat value;
    const char* text;
  };
  // For 0.0078125 and 1.0000001 six decimals lose digits, and 1e-7 would become 0, so these take
  // the shortest text. 123456.79f keeps its longer "%f" form because that already reads back as
  // the same float. Negative zero keeps its sign.
  const Case cases[] = {
      {0, "0.000000"},
      {1, "1.000000"},
      {0.1f, "0.100000"},
      {-2.5f, "-2.500000"},
      {-0.0f, "-0.000000"},
      {0.0078125f, "0.0078125"},
      {1e-7f, "1e-07"},
      {-1e-7f, "-1e-07"},
      {1.0000001f, "1.0000001"},
      {123456.79f, "123456.789062"},
      {1e30f, "1000000015047466219876688855040.000000"},
  };
  RtFloat knots[] = {0, 0, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
      const std::string knotText =
          encoding == Encoding::ascii
              ? "[0 0 1 1]"
              : FromHex("C8 04 00 00 00 00 00 00 00 00 3F 80 00 00 3F 80 00 00");
      const std::string t = c.text;
      EXPECT_EQ(Legible("NuPatch 2 2 " + knotText + " " + t + " " + t + " 2 2 " + knotText + " " +
                        t + " " + t + " \n"),
                Legible(CaptureWriter(
                    [&](RibWriter& w) {
                      // With no parameters the line ends straight after the last range, whose
                      // trailing space is kept before the newline.
                      w.NuPatchV(2, 2, knots, c.value, c.value, 2, 2, knots, c.value, c.value, 0,
                                 nullptr, nullptr);
                    },
                    encoding)));
    }
  }
}

// Ranges are "%f" text in both encodings; knots follow the encoding.
TEST(PatchStatements, NuPatchTextAndCounts) {
  RtFloat knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  ClassProbe probe;
  EXPECT_EQ(
      "NuPatch 4 4 [0 0 0 0 1 1 1 1] 0.000000 1.000000 4 4 [0 0 0 0 1 1 1 1] 0.000000 "
      "1.000000 " +
          ClassProbe::Expected(16, 4, 1),
      CaptureWriter([&](RibWriter& w) {
        w.NuPatchV(4, 4, knots, 0, 1, 4, 4, knots, 0, 1, probe.n, probe.tokens, probe.values);
      }));

  // The directions differ so that swapping them shows. Knots are points + order, 5 + 3 = 8 and 4 +
  // 2 = 6. Segments are points - order + 1, 3 in each direction, which gives 9 uniform and 4 * 4 =
  // 16 varying values.
  RtFloat uknots[] = {0, 0, 0, 0.5f, 1, 1, 1, 1}, vknots[] = {0, 0, 1, 2, 3, 3};
  EXPECT_EQ(
      "NuPatch 5 3 [0 0 0 0.5 1 1 1 1] 0.250000 0.750000 4 2 [0 0 1 2 3 3] -1.500000 "
      "2.125000 " +
          ClassProbe::Expected(20, 16, 9),
      CaptureWriter([&](RibWriter& w) {
        w.NuPatchV(5, 3, uknots, 0.25f, 0.75f, 4, 2, vknots, -1.5f, 2.125f, probe.n, probe.tokens,
                   probe.values);
      }));

  RtFloat twoKnots[] = {0, 1, 1, 1};
  const std::string knotBytes = FromHex("C8 04 00 00 00 00 3F 80 00 00 3F 80 00 00 3F 80 00 00");
  EXPECT_EQ(Legible("NuPatch 1 3 " + knotBytes + " 0.000000 1.000000 1 3 " + knotBytes +
                    " 0.000000 1.000000 \n"),
            Legible(CaptureWriter(
                [&](RibWriter& w) {
                  w.NuPatchV(1, 3, twoKnots, 0, 1, 1, 3, twoKnots, 0, 1, 0, nullptr, nullptr);
                },
                Encoding::binary)));
}

}  // namespace
}  // namespace quastor
