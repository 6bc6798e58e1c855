// A C++ client of the installed library: <ri/context.h> gives the current
// context as a quastor::RenderContext, whose operations it may call itself.
// Built with: c++ -std=c++17 context_scene.cc $(pkg-config --cflags --libs quastor)
#include <ri/context.h>

int main() {
  RiBegin(RI_NULL);
  quastor::RenderContext* context = quastor::CurrentContext();
  context->SphereV(0.5f, -0.5f, 0.5f, 180, 0, nullptr, nullptr);
  RiEnd();
  return context != nullptr ? 0 : 1;
}
