// Texture-making statements.
#include "rib/rib_writer.h"

namespace quastor {

RtVoid RibWriter::MakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid RibWriter::MakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::MakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid RibWriter::MakeLatLongEnvironmentV(RtString picturename, RtString texturename, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::MakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz, RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid RibWriter::MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz, RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::MakeShadow(RtString picturename, RtString texturename, ...) {
  QUASTOR_COLLECT_PAIRS(texturename);
  MakeShadowV(picturename, texturename, n, tokens, values);
}

RtVoid RibWriter::MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[], RtPointer values[]) {}

}  // namespace quastor
