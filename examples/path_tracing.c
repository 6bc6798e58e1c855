/* A scene for a path-tracing renderer, in the requests RIB gained after the
 * 3.2 binding: an integrator, a display with two extra channels, a camera
 * projection plugin, a dome light and a rect light, a texture pattern
 * connected by reference parameters to a bxdf, an inline archive read
 * twice, a named object instanced twice, a conditional block, a volume and
 * a hierarchical subdivision mesh.
 * Usage: path_tracing [DESTINATION [binary]]   (default: standard output) */
#include <ri.h>
#include <string.h>

#include "path_tracing_scene.h"

int main(int argc, char** argv) {
  RtToken destination = argc > 1 ? argv[1] : RI_NULL;
  RtString format = argc > 2 && strcmp(argv[2], "binary") == 0 ? "binary" : "ascii";
  RiOption("rib", "format", &format, RI_NULL);
  RiBegin(destination);
  PathTracingScene();
  RiEnd();
  return 0;
}
