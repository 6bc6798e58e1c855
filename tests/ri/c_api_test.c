/* Proves the binding's header is C: includes it, calls it with pairs ended
 * by RI_NULL, passing values in the header's own types, and checks the file
 * it wrote. Usage: c_api_test FILE */
#include <stdio.h>
#include <string.h>

#include "ri/ri.h"

int main(int argc, char** argv) {
  static const char expected[] =
      "##RenderMan RIB-Structure 1.0\n"
      "version 3.03\n"
      "Surface \"brick\" \"Ka\" [0.4]\n"
      "LightSource \"pointlight\" 1 \"from\" [0 0 -2.5]\n"
      "Polygon \"P\" [0 0 0 1 0 0 0 1 0] \"N\" [0 0 1 0 0 1 0 0 1]\n"
      "Points  \"Pw\" [0 0 0 1 2 2 2 0.5]\n"
      "\n";
  char written[sizeof expected + 16];
  RtFloat ka = 0.4f;
  RtPoint from = {0, 0, -2.5f};
  RtPoint triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  RtNormal normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  RtHpoint weighted[2] = {{0, 0, 0, 1}, {2, 2, 2, 0.5f}};
  RtLightHandle light;
  FILE* file;
  size_t length;

  if (argc != 2) return 2;
  RiBegin(argv[1]);
  RiSurface("brick", "Ka", &ka, RI_NULL);
  light = RiLightSource(RI_POINTLIGHT, RI_FROM, from, RI_NULL);
  RiPolygon(3, RI_P, triangle, RI_N, normals, RI_NULL);
  RiPoints(2, RI_PW, weighted, RI_NULL);
  RiEnd();

  file = fopen(argv[1], "rb");
  if (file == NULL) return 1;
  length = fread(written, 1, sizeof written, file);
  fclose(file);
  if (length != sizeof expected - 1 || memcmp(written, expected, length) != 0) {
    fprintf(stderr, "unexpected RIB:\n%.*s", (int)length, written);
    return 1;
  }
  return light == (RtLightHandle)1 ? 0 : 1;
}
