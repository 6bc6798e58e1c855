/*
 * Pins the exact RIB text of shader and light source statements. Shader calls go straight to a
 * RibWriter through CaptureWriter, and their expected text has neither header nor closing empty
 * line. Light calls go through the Ri functions and CaptureRib, where both belong to the expected
 * text, and their handles are kept outside the captured calls for comparison afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::ribHeader;

TEST(ShaderStatements, SixKindsWithAndWithoutParameters) {
  RtFloat ka = 0.4f;
  RtToken tokens[] = {"Ka"};
  RtPointer values[] = {&ka};
  EXPECT_EQ(
      "Surface \"plastic\" \"Ka\" [0.4]\nDisplacement \"dented\" \"Ka\" [0.4]\n"
      "Atmosphere \"fog\"\nInterior \"water\" \"Ka\" [0.4]\nExterior \"air\"\n"
      "Imager \"background\" \"Ka\" [0.4]\nSurface \"\"\n",
      CaptureWriter([&](RibWriter& w) {
        w.Surface("plastic", "Ka", &ka, RI_NULL);
        w.DisplacementV("dented", 1, tokens, values);
        w.Atmosphere("fog", RI_NULL);
        w.InteriorV("water", 1, tokens, values);
        w.ExteriorV("air", 0, nullptr, nullptr);
        w.Imager("background", "Ka", &ka, RI_NULL);
        // A null shader name is written as an empty string; the statement is not dropped.
        w.SurfaceV(nullptr, 0, nullptr, nullptr);
      }));
}

// One count for both kinds of light, never reset by blocks.
TEST(LightSource, HandlesCountAcrossBlocksAndKinds) {
  RtFloat intensity = 0.5f;
  std::string expected = ribHeader;
  expected +=
      "LightSource \"distantlight\" 1 \"intensity\" [0.5]\n"
      "AreaLightSource \"arealight\" 2\n"
      "LightSource \"pointlight\" 3\n"
      "FrameBegin 1\nWorldBegin\nAttributeBegin\n"
      "LightSource \"spotlight\" 4\n"
      "AreaLightSource \"arealight\" 5 \"intensity\" [0.5]\n"
      "AttributeEnd\nLightSource \"\" 6\nLightSource \"ambientlight\" 7\n"
      "Illuminate 2 1\nIlluminate 7 0\nIlluminate 99 -1\n\n";
  RtLightHandle handles[7] = {};
  testing::internal::CaptureStderr();
  EXPECT_EQ(expected, CaptureRib([&] {
              handles[0] = RiLightSource("distantlight", "intensity", &intensity, RI_NULL);
              handles[1] = RiAreaLightSource("arealight", RI_NULL);
              handles[2] = RiLightSource("pointlight", RI_NULL);
              RiFrameBegin(1);
              RiWorldBegin();
              RiAttributeBegin();
              handles[3] = RiLightSource("spotlight", RI_NULL);
              handles[4] = RiAreaLightSource("arealight", "intensity", &intensity, RI_NULL);
              RiAttributeEnd();
              handles[5] = RiLightSourceV(nullptr, 0, nullptr, nullptr);
              handles[6] = RiLightSource("ambientlight", "undeclaredToken", &intensity, RI_NULL);
              RiIlluminate(handles[1], 1);
              RiIlluminate(handles[6], 0);
              // No light was given handle 99, yet the number is written as it stands, and so is
              // -1, which is not turned into 1.
              RiIlluminate(reinterpret_cast<RtLightHandle>(99), -1);
            }));
  // The undeclared token is left out, and the light still takes its handle.
  EXPECT_EQ("libquastor error: undeclared parameter \"undeclaredToken\"\n",
            testing::internal::GetCapturedStderr());
  // A handle is the light's number cast to a pointer: handles[0] must equal 1 and handles[6] must
  // equal 7, as in the text.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(reinterpret_cast<RtLightHandle>(i + 1), handles[i]);
}

TEST(LightSource, NewContextStartsAtOne) {
  // If the test above ran in the same process it used up handles 1 to 7, and a count kept outside
  // the context would write 8 here.
  EXPECT_EQ(std::string(ribHeader) + "LightSource \"a\" 1\n\n",
            CaptureRib([] { RiLightSource("a", RI_NULL); }));
}

}  // namespace
}  // namespace quastor
