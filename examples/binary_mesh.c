/* A cube as one polygon mesh, written as binary RIB (floats binary-encoded)
 * into a pipe that compresses it.
 * Usage: binary_mesh [DESTINATION]   (default: "|gzip -c > cube.rib.gz") */
#include <ri.h>

int main(int argc, char** argv) {
  RtToken destination = argc > 1 ? argv[1] : "|gzip -c > cube.rib.gz";
  RtString binary = "binary";
  RtInt nvertices[6] = {4, 4, 4, 4, 4, 4};
  RtInt vertices[24] = {0, 1, 3, 2, 4, 6, 7, 5, 0, 4, 5, 1, 2, 3, 7, 6, 0, 2, 6, 4, 1, 5, 7, 3};
  RtPoint points[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                       {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
  RtColor faceColors[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

  /* Selects the encoding of every context begun afterwards. */
  RiOption("rib", "format", &binary, RI_NULL);
  RiBegin(destination);
  RiArchiveRecord(RI_COMMENT, "a cube of %d faces", 6);
  RiWorldBegin();
  RiRotate(30, 1, 1, 0);
  RiPointsPolygons(6, nvertices, vertices, RI_P, points, "uniform color Cs", faceColors, RI_NULL);
  RiWorldEnd();
  RiEnd(); /* closes the pipe and waits for gzip */
  return 0;
}
