#include "rib/float_format.h"
#include <cstdio>
namespace quastor {
int FormatFloatG(float value, char* out) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  for (int i = 0; i < n; ++i) out[i] = buffer[i];
  return n;
}
int FormatFloatF(float value, char* out) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  for (int i = 0; i < n; ++i) out[i] = buffer[i];
  return n;
}
}  // namespace quastor
