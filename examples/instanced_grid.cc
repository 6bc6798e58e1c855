// A grid of motion-blurred instances of one retained object, written to
// standard output. C++ includes the same header; RI_NULL ends every list.
// Usage: instanced_grid > grid.rib
#include <ri.h>

int main() {
  RiBegin(RI_NULL);
  RiShutter(0, 1);
  RiProjection(RI_ORTHOGRAPHIC, RI_NULL);
  RiWorldBegin();
  RtObjectHandle post = RiObjectBegin();
  RiCylinder(0.1f, 0, 1, 360, RI_NULL);
  RiTranslate(0, 0, 1);
  RiDisk(0, 0.1f, 360, RI_NULL);
  RiObjectEnd();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      RiTransformBegin();
      // Each post moves a little during the shutter interval.
      RiMotionBegin(2, 0.0, 1.0);
      RiTranslate(static_cast<RtFloat>(column), static_cast<RtFloat>(row), 0);
      RiTranslate(static_cast<RtFloat>(column) + 0.1f, static_cast<RtFloat>(row), 0);
      RiMotionEnd();
      RiObjectInstance(post);
      RiTransformEnd();
    }
  }
  RiWorldEnd();
  RiEnd();
  return 0;
}
