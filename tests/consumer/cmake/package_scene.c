/* Links the installed package through find_package(quastor), writes a small
 * scene in binary RIB to the file named by its argument. Exits with 3 when
 * the package's version (PACKAGE_VERSION) is not the installed header's. */
#include <ri.h>
#include <ri/version.h>
#include <string.h>

int main(int argc, char** argv) {
  RtString binary = "binary";
  RtFloat ka = 0.5f;

  if (argc != 2) return 2;
  if (strcmp(PACKAGE_VERSION, QUASTOR_VERSION_STRING) != 0) return 3;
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
