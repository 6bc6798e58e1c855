// Transform and motion statements. The writer keeps no transformation: each
// call is written as it comes, and the renderer does the rest.
#include "rib/rib_writer.h"

namespace quastor {
RtVoid RibWriter::Identity() { WriteText("Identity\n"); }

// WriteFloatArray gets the address of the first element and reads 16 floats on from there, which
// works because the rows lie one after another: transform[1][0] is the fifth number written.
RtVoid RibWriter::ConcatTransform(RtMatrix transform) {
  WriteText("ConcatTransform ");
  WriteFloatArray(&transform[0][0], 16);
  WriteText("\n");
}

RtVoid RibWriter::Transform(RtMatrix transform) {
  WriteText("Transform ");
  WriteFloatArray(&transform[0][0], 16);
  WriteText("\n");
}

// The angle goes through %g, so it is text with at most six significant digits: 45.1234567 becomes
// 45.1235.
RtVoid RibWriter::Perspective(RtFloat fov) {
  WriteFormatted("Perspective %g\n", static_cast<double>(fov));
}

// The three numbers go out one by one through WriteFloat, not as formatted text like those of
// Scale, and the newline ends the statement after them.
RtVoid RibWriter::Translate(RtFloat dx, RtFloat dy, RtFloat dz) {
  WriteText("Translate ");
  WriteFloat(dx);
  WriteFloat(dy);
  WriteFloat(dz);
  WriteText("\n");
}

RtVoid RibWriter::Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
  WriteText("Rotate ");
  WriteFloat(angle);
  WriteFloat(dx);
  WriteFloat(dy);
  WriteFloat(dz);
  WriteText("\n");
}

RtVoid RibWriter::Scale(RtFloat sx, RtFloat sy, RtFloat sz) {
  WriteFormatted("Scale %g %g %g\n", static_cast<double>(sx), static_cast<double>(sy),
                 static_cast<double>(sz));
}

// The wider gaps in the format only set the angle and the two vectors apart for a reader.
RtVoid RibWriter::Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2,
                       RtFloat dy2, RtFloat dz2) {
  WriteFormatted("Skew %g   %g %g %g   %g %g %g\n", static_cast<double>(angle),
                 static_cast<double>(dx1), static_cast<double>(dy1), static_cast<double>(dz1),
                 static_cast<double>(dx2), static_cast<double>(dy2), static_cast<double>(dz2));
}

// The %s needs a terminated, non-null name; it is written between the quotes unchanged.
RtVoid RibWriter::CoordinateSystem(RtToken space) {
  WriteFormatted("CoordinateSystem \"%s\"\n", space);
}

RtVoid RibWriter::CoordSysTransform(RtToken space) {
  WriteFormatted("CoordSysTransform \"%s\"\n", space);
}

// A stream cannot transform points; null tells the caller so.
RtPoint* RibWriter::TransformPoints(RtToken, RtToken, RtInt, RtPoint[]) { return nullptr; }

RtVoid RibWriter::TransformBegin() { WriteText("TransformBegin\n"); }
RtVoid RibWriter::TransformEnd() { WriteText("TransformEnd\n"); }

// n is the length of times, which must hold at least that many floats: n = 2 with {0, 1} writes
// two numbers. MotionBegin also ends here once it has collected its arguments.
RtVoid RibWriter::MotionBeginV(RtInt n, RtFloat times[]) {
  WriteText("MotionBegin ");
  WriteFloatArray(times, n);
  WriteText("\n");
}

RtVoid RibWriter::MotionEnd() { WriteText("MotionEnd\n"); }

}  // namespace quastor
