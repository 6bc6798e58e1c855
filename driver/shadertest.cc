// shadertest: writes a fixed test scene as RIB to standard output. Six
// teapots from the archive "teapot.rib", each with its own surface shader,
// lit by four lights and, in the lower row, one more point light each, under
// an orthographic projection.
#include "ri/ri.h"

namespace {

struct SceneObject {
  const char* shader;
  RtFloat ka, kd, ks;
  RtFloat x, y, z;
  bool ownLight;
};

const SceneObject objects[] = {
    {"brick", 0.4f, 0.6f, 0.7f, -5, 1.2f, 0, false},
    {"funkyglass", 0.4f, 0.6f, 0.7f, 0, 1.2f, 0, false},
    {"ceramic", 0.4f, 0.6f, 0.7f, 5, 1.2f, 0, false},
    {"greenmarble", 0.9f, 0.9f, 0.9f, -5, -3.2f, 0, true},
    {"plank", 0.9f, 0.9f, 0.9f, 0, -3.2f, 0, true},
    {"screen", 0.9f, 0.9f, 0.9f, 5, -3.2f, 0, true},
};

}  // namespace

int main() {
  RtFloat intensity = 0.5f;
  RtPoint from = {0, 0, -0.5f};
  RtPoint to = {0, 0, 0};

  RiBegin(RI_NULL);
  RiLightSource("distantlight", "intensity", &intensity, RI_NULL);
  RiLightSource("pointlight", "intensity", &intensity, "from", from, RI_NULL);
  RiLightSource("spotlight", "intensity", &intensity, "from", from, "to", to, RI_NULL);
  RiLightSource("ambientlight", "intensity", &intensity, RI_NULL);
  RiProjection("orthographic", RI_NULL);
  RiWorldBegin();
  for (const SceneObject& object : objects) {
    // The lower row lights each object with its own point light, further out.
    if (object.ownLight) from[2] = -2.5f;
    RiAttributeBegin();
    RtFloat ka = object.ka, kd = object.kd, ks = object.ks;
    RiScale(0.15f, 0.15f, 0.15f);
    RiTranslate(object.x, object.y, object.z);
    if (object.ownLight)
      RiLightSource("pointlight", "intensity", &intensity, "from", from, RI_NULL);
    RiRotate(-35, 0, 1, 0);
    RiRotate(90, -1, 0, 0);
    RiSurface(object.shader, "Ka", &ka, "Kd", &kd, "Ks", &ks, RI_NULL);
    RiReadArchive("teapot.rib", nullptr, RI_NULL);
    RiAttributeEnd();
  }
  RiWorldEnd();
  RiEnd();
  return 0;
}
