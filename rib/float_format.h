// Placeholder until the exact formatter lands.
#ifndef QUASTOR_RIB_FLOAT_FORMAT_H
#define QUASTOR_RIB_FLOAT_FORMAT_H
namespace quastor {
constexpr int maxFloatGText = 16;
constexpr int maxFloatFText = 48;
int FormatFloatG(float value, char* out);
int FormatFloatF(float value, char* out);
}  // namespace quastor
#endif
