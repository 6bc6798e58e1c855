// Texture-making statements: the fixed arguments, then the parameter list
// as any other statement writes one. The fixed numbers are statement text in
// both encodings; the list's floats follow the encoding.
#include "rib/rib_writer.h"
#include "symtab/standard_names.h"  // FilterName

namespace quastor {

RtVoid RibWriter::MakeTextureV(RtString picturename, RtString texturename, RtToken swrap,
                               RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                               RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteFormatted("MakeTexture \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" %g %g", picturename, texturename,
                 swrap, twrap, FilterName(filterfunc), static_cast<double>(swidth),
                 static_cast<double>(twidth));
  WriteParamList(nullptr, 0, n, tokens, values);
}

RtVoid RibWriter::MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                          RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                          RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteFormatted("MakeLatLongEnvironment \"%s\" \"%s\" \"%s\" %g %g", picturename, texturename,
                 FilterName(filterfunc), static_cast<double>(swidth), static_cast<double>(twidth));
  WriteParamList(nullptr, 0, n, tokens, values);
}

// The faces are written in the order received: +x, -x, +y, -y, +z, -z.
RtVoid RibWriter::MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny,
                                           RtString pz, RtString nz, RtString texturename,
                                           RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                           RtFloat twidth, RtInt n, RtToken tokens[],
                                           RtPointer values[]) {
  WriteFormatted(
      "MakeCubeFaceEnvironment \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" %g \"%s\" %g %g",
      px, nx, py, ny, pz, nz, texturename, static_cast<double>(fov), FilterName(filterfunc),
      static_cast<double>(swidth), static_cast<double>(twidth));
  WriteParamList(nullptr, 0, n, tokens, values);
}

RtVoid RibWriter::MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                              RtPointer values[]) {
  WriteFormatted("MakeShadow \"%s\" \"%s\"", picturename, texturename);
  WriteParamList(nullptr, 0, n, tokens, values);
}

}  // namespace quastor
