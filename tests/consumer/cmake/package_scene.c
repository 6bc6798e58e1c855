/* Links the installed package through find_package(quastor), writes a small
 * scene in binary RIB to the file named by its argument. */
#include <ri.h>

int main(int argc, char** argv) {
  RtString binary = "binary";
  RtFloat ka = 0.5f;

  if (argc != 2) return 2;
  RiOption("rib", "format", &binary, RI_NULL);
  RiBegin(argv[1]);
  RiSurface(RI_PLASTIC, RI_KA, &ka, RI_NULL);
  RiTranslate(0, 0, 1);
  RiWorldBegin();
  RiDisk(0, 1, 360, RI_NULL);
  RiWorldEnd();
  RiEnd();
  return 0;
}
