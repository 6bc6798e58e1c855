// The instruction sets the vector paths are compiled for, as the processor
// and the system offer them: asked once, the first time any path looks.
#ifndef QUASTOR_COMMON_CPU_FEATURES_H
#define QUASTOR_COMMON_CPU_FEATURES_H

namespace quastor {

struct CpuFeatures {
  bool popcnt = false;
  bool lzcnt = false;
  bool bmi1 = false;
  bool bmi2 = false;
  // Each AVX-512 set counts only where the system saves the vector state
  // (SSE, AVX, the mask registers and both upper parts of the 512-bit
  // registers), so a set the processor has but the system does not keep
  // is not there.
  bool avx512f = false;
  bool avx512dq = false;
  bool avx512cd = false;
  bool avx512bw = false;
  bool avx512vl = false;
  bool avx512vbmi = false;
  bool avx512vbmi2 = false;
};

// All false on processors other than x86-64.
const CpuFeatures& ProcessorFeatures();

}  // namespace quastor

#endif  // QUASTOR_COMMON_CPU_FEATURES_H
