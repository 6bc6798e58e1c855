#include "ribtool/observing_context.h"

#include <gtest/gtest.h>

#include <string>

#include "rib/rib_writer.h"
#include "symtab/tokens.h"  // InternToken
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;

// Records each request it is told of, with its parameter tokens.
class Recorder : public ObservingContext {
 public:
  using ObservingContext::ObservingContext;
  std::string seen;

 protected:
  void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) override {
    seen += request;
    for (RtInt i = 0; i < n; ++i) seen += std::string(" ") + tokens[i];
    seen += "\n";
  }
};

// Each form is told of once, under its request's name, whichever form the
// call took; the vararg forms reach the target's V form.
TEST(ObservingContext, EachRequestOnceAndForwarded) {
  RtFloat ka = 0.5f;
  RtPoint points[] = {{1, 2, 3}};
  std::string seen;
  const std::string written = CaptureWriter([&](RibWriter& w) {
    Recorder recorder(&w);
    recorder.Surface("plastic", "Ka", &ka, RI_NULL);
    RtToken tokens[] = {"Ka"};
    RtPointer values[] = {&ka};
    recorder.SurfaceV("matte", 1, tokens, values);
    recorder.MotionBegin(2, 0.0, 1.0);
    recorder.Translate(1, 2, 3);
    recorder.MotionEnd();
    recorder.Sphere(1, -1, 1, 360, RI_NULL);
    recorder.ArchiveRecord("comment", "frame %d", 7);
    EXPECT_EQ(recorder.TransformPoints("world", "object", 1, points), nullptr);
    EXPECT_EQ(recorder.LightSource("pointlight", RI_NULL), reinterpret_cast<RtPointer>(1));
    seen = recorder.seen;
  });
  EXPECT_EQ(seen,
            "Surface Ka\nSurface Ka\nMotionBegin\nTranslate\nMotionEnd\nSphere\nArchiveRecord\n"
            "TransformPoints\nLightSource\n");
  EXPECT_EQ(written,
            "Surface \"plastic\" \"Ka\" [0.5]\nSurface \"matte\" \"Ka\" [0.5]\n"
            "MotionBegin [0 1]\nTranslate 1 2 3 \nMotionEnd\n"
            "Sphere 1 -1 1 360\n# frame 7\nLightSource \"pointlight\" 1\n");
}

// Without a target the results are made up: a new handle for each light
// source and object, the points handed back, the token declared.
TEST(ObservingContext, ResultsWithoutATarget) {
  Recorder recorder(nullptr);
  RtPoint points[] = {{1, 2, 3}};
  const RtPointer first = recorder.LightSource("pointlight", RI_NULL);
  const RtPointer second = recorder.AreaLightSourceV("arealight", 0, nullptr, nullptr);
  const RtPointer third = recorder.ObjectBegin();
  EXPECT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_NE(first, third);
  EXPECT_EQ(recorder.TransformPoints("world", "object", 1, points), points);
  EXPECT_EQ(recorder.Declare("observedName", "uniform float"), InternToken("observedName"));
  EXPECT_EQ(recorder.Declare("observedBare", nullptr), InternToken("observedBare"));
  recorder.ErrorHandler(RiErrorPrint);
  EXPECT_EQ(recorder.seen,
            "LightSource\nAreaLightSource\nObjectBegin\nTransformPoints\nDeclare\nDeclare\n"
            "ErrorHandler\n");
}

}  // namespace
}  // namespace quastor
