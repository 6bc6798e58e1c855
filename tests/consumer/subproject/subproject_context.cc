// A C++ client of quastor built as a subproject: it reaches <ri.h>,
// <ri/context.h> and <ri/version.h>, as an installed client does, and none
// of the library's private headers.
#include <ri.h>
#include <ri/context.h>
#include <ri/version.h>

static_assert(sizeof(QUASTOR_VERSION_STRING) > 1, "the version is a string");

#if __has_include(<forwarding.h>) || __has_include(<binding/forwarding.h>) || \
    __has_include(<common/vararg_lists.h>) || __has_include(<rib/rib_writer.h>)
#error "a private header of quastor is reachable from its clients"
#endif

int main() {
  RiBegin(RI_NULL);
  quastor::RenderContext* context = quastor::CurrentContext();
  context->SphereV(0.5f, -0.5f, 0.5f, 180, 0, nullptr, nullptr);
  RiEnd();
  return context != nullptr ? 0 : 1;
}
