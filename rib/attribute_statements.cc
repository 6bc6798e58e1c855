// Attribute statements. Colours, opacities and bounds follow the writer's
// encoding; every other number is statement text in both encodings.
#include "rib/rib_writer.h"

namespace quastor {

// The array parameter is only a pointer, so the 3 is what tells WriteFloatArray how many
// components to read; the caller must supply that many. Keyword and newline are written apart from
// the numbers because only the numbers change with the encoding.
RtVoid RibWriter::Color(RtColor color) {
  WriteText("Color ");
  WriteFloatArray(color, 3);
  WriteText("\n");
}

RtVoid RibWriter::Opacity(RtColor color) {
  WriteText("Opacity ");
  WriteFloatArray(color, 3);
  WriteText("\n");
}

// Brackets of its own, so these numbers stay text in binary mode.
RtVoid RibWriter::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3,
                                     RtFloat t3, RtFloat s4, RtFloat t4) {
  // The eight numbers are positional, s before t for each of four corners, so the order of the
  // arguments must match the signature.
  WriteFormatted("TextureCoordinates [ %g %g %g %g %g %g %g %g ]\n", static_cast<double>(s1),
                 static_cast<double>(t1), static_cast<double>(s2), static_cast<double>(t2),
                 static_cast<double>(s3), static_cast<double>(t3), static_cast<double>(s4),
                 static_cast<double>(t4));
}

RtVoid RibWriter::ShadingRate(RtFloat size) {
  WriteFormatted("ShadingRate %g\n", static_cast<double>(size));
}

RtVoid RibWriter::ShadingInterpolation(RtToken type) {
  WriteFormatted("ShadingInterpolation \"%s\"\n", type);
}

// The cast gives %d the int it reads, whatever integer type RtBoolean is.
RtVoid RibWriter::Matte(RtBoolean onoff) { WriteFormatted("Matte %d\n", static_cast<int>(onoff)); }

// Reads six floats in RtBound's order: xmin, xmax, ymin, ymax, zmin, zmax.
RtVoid RibWriter::Bound(RtBound bound) {
  WriteText("Bound ");
  WriteFloatArray(bound, 6);
  WriteText("\n");
}

RtVoid RibWriter::Detail(RtBound bound) {
  WriteText("Detail ");
  WriteFloatArray(bound, 6);
  WriteText("\n");
}

RtVoid RibWriter::DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                              RtFloat maxvisible) {
  // The four limits are written as given; their order is not checked here.
  WriteFormatted("DetailRange %g %g %g %g\n", static_cast<double>(minvisible),
                 static_cast<double>(lowertransition), static_cast<double>(uppertransition),
                 static_cast<double>(maxvisible));
}

RtVoid RibWriter::GeometricApproximation(RtToken type, RtFloat value) {
  WriteFormatted("GeometricApproximation \"%s\" %g\n", type, static_cast<double>(value));
}

RtVoid RibWriter::GeometricRepresentation(RtToken type) {
  WriteFormatted("GeometricRepresentation \"%s\"\n", type);
}

RtVoid RibWriter::Sides(RtInt sides) { WriteFormatted("Sides %d\n", sides); }

RtVoid RibWriter::Orientation(RtToken orientation) {
  WriteFormatted("Orientation \"%s\"\n", orientation);
}

RtVoid RibWriter::ReverseOrientation() { WriteText("ReverseOrientation\n"); }

// Takes pairs already collected: tokens[i] belongs to values[i] for i below n, so no terminating
// null token is needed. The vararg form gathers them with CollectParamList, which stops at
// maxParamPairs.
RtVoid RibWriter::AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("Attribute", StatementName(name), 0, n, tokens, values);
}

}  // namespace quastor
