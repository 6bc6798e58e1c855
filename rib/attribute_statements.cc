// Attribute statements.
#include "rib/rib_writer.h"

namespace quastor {

RtVoid RibWriter::Color(RtColor color) {}

RtVoid RibWriter::Opacity(RtColor color) {}

RtVoid RibWriter::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4, RtFloat t4) {}

RtVoid RibWriter::ShadingRate(RtFloat size) {}

RtVoid RibWriter::ShadingInterpolation(RtToken type) {}

RtVoid RibWriter::Matte(RtBoolean onoff) {}

RtVoid RibWriter::Bound(RtBound bound) {}

RtVoid RibWriter::Detail(RtBound bound) {}

RtVoid RibWriter::DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible) {}

RtVoid RibWriter::GeometricApproximation(RtToken type, RtFloat value) {}

RtVoid RibWriter::GeometricRepresentation(RtToken type) {}

RtVoid RibWriter::Sides(RtInt sides) {}

RtVoid RibWriter::Orientation(RtToken orientation) {}

RtVoid RibWriter::ReverseOrientation() {}

RtVoid RibWriter::AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Attribute(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  AttributeV(name, n, tokens, values);
}

}  // namespace quastor
