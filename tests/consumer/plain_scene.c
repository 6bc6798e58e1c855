/* A client of the installed library as a RenderMan Interface program is
 * written anywhere: it includes <ri.h>, draws, and writes its RIB to
 * standard output. Built with: cc plain_scene.c $(pkg-config --cflags --libs quastor) */
#include <ri.h>

int main(void) {
  RtPoint square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

  RiBegin(RI_NULL);
  RiWorldBegin();
  RiSphere(1, -1, 1, 360, RI_NULL);
  RiPolygon(4, RI_P, square, RI_NULL);
  RiWorldEnd();
  RiEnd();
  return 0;
}
