// Reads a RIB file, drops every Surface and writes the rest: a filter made
// from ForwardingContext, the one the README shows.
// Usage: drop_surfaces IN OUT   (OUT: a file name or "|command")
#include <ri/context.h>
#include <parser/forwarding_context.h>
#include <parser/rib_parser.h>

class DropSurfaces : public quastor::ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  RtVoid SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
};

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  RiBegin(argv[2]);  // the output: a file name, "|command", or RI_NULL for standard output
  DropSurfaces filter(*quastor::CurrentContext());
  quastor::RibParser parser(filter);
  int errors = parser.ParseFile(argv[1]);
  RiEnd();
  return errors == 0 ? 0 : 1;
}
