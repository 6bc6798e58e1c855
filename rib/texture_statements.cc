// Texture-making statements. Each takes a parameter list and writes none of
// it: the statement ends after its fixed arguments, and no token is looked
// up. Their numbers are statement text in both encodings.
#include "rib/rib_writer.h"
#include "symtab/standard_names.h"  // FilterName

namespace quastor {

RtVoid RibWriter::MakeTextureV(RtString picturename, RtString texturename, RtToken swrap,
                               RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                               RtFloat twidth, RtInt /*n*/, RtToken /*tokens*/[],
                               RtPointer /*values*/[]) {
  WriteFormatted("MakeTexture \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" %g %g\n", picturename, texturename,
                 swrap, twrap, FilterName(filterfunc), static_cast<double>(swidth),
                 static_cast<double>(twidth));
}

RtVoid RibWriter::MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                          RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                          RtInt /*n*/, RtToken /*tokens*/[],
                                          RtPointer /*values*/[]) {
  WriteFormatted("MakeLatLongEnvironment \"%s\" \"%s\" \"%s\" %g %g\n", picturename, texturename,
                 FilterName(filterfunc), static_cast<double>(swidth), static_cast<double>(twidth));
}

// The faces are written in the order received: +x, -x, +y, -y, +z, -z.
RtVoid RibWriter::MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny,
                                           RtString pz, RtString nz, RtString texturename,
                                           RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                           RtFloat twidth, RtInt /*n*/, RtToken /*tokens*/[],
                                           RtPointer /*values*/[]) {
  WriteFormatted(
      "MakeCubeFaceEnvironment \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" \"%s\" %g \"%s\" %g %g\n",
      px, nx, py, ny, pz, nz, texturename, static_cast<double>(fov), FilterName(filterfunc),
      static_cast<double>(swidth), static_cast<double>(twidth));
}

RtVoid RibWriter::MakeShadowV(RtString picturename, RtString texturename, RtInt /*n*/,
                              RtToken /*tokens*/[], RtPointer /*values*/[]) {
  WriteFormatted("MakeShadow \"%s\" \"%s\"\n", picturename, texturename);
}

}  // namespace quastor
