/* A lit, shaded sphere: the smallest complete scene, written to a file.
 * Usage: lit_sphere [FILE]   (default: sphere.rib) */
#include <ri.h>

int main(int argc, char** argv) {
  RtToken destination = argc > 1 ? argv[1] : "sphere.rib";
  RtFloat fov = 40, ambient = 0.1f, intensity = 1.2f, ks = 0.6f;
  RtPoint from = {1, 1, -1}, to = {0, 0, 0};
  RtColor orange = {1, 0.5f, 0.1f};

  RiBegin(destination);
  RiDisplay("sphere.tif", RI_FILE, RI_RGBA, RI_NULL);
  RiFormat(640, 480, 1);
  RiProjection(RI_PERSPECTIVE, RI_FOV, &fov, RI_NULL);
  RiTranslate(0, 0, 5);
  RiWorldBegin();
  RiLightSource(RI_AMBIENTLIGHT, RI_INTENSITY, &ambient, RI_NULL);
  RiLightSource(RI_DISTANTLIGHT, RI_INTENSITY, &intensity, RI_FROM, from, RI_TO, to, RI_NULL);
  RiAttributeBegin();
  RiColor(orange);
  RiSurface(RI_PLASTIC, RI_KS, &ks, RI_NULL);
  RiSphere(1, -1, 1, 360, RI_NULL);
  RiAttributeEnd();
  RiWorldEnd();
  RiEnd();
  return 0;
}
