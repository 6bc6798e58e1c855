#include "common/cpu_features.h"

#if defined(__x86_64__)
#include <cpuid.h>  // __get_cpuid, __get_cpuid_count
#endif

namespace quastor {
namespace {

CpuFeatures Ask() {
  CpuFeatures f;
#if defined(__x86_64__)
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0) f.lzcnt = (ecx & (1u << 5)) != 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return f;
  f.popcnt = (ecx & (1u << 23)) != 0;
  // OSXSAVE (leaf 1 ECX bit 27): XCR0 lists the state the system saves;
  // bits 1, 2, 5, 6 and 7 are SSE, AVX, the mask registers and the two
  // upper parts of the 512-bit registers.
  bool vectorState = false;
  if ((ecx & (1u << 27)) != 0) {
    unsigned xcrLow, xcrHigh;
    __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
    vectorState = (xcrLow & 0xE6) == 0xE6;
  }
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return f;
  // Leaf 7 EBX: BMI1 (3), BMI2 (8), AVX512F (16), DQ (17), CD (28), BW
  // (30), VL (31); ECX: VBMI (1), VBMI2 (6).
  f.bmi1 = (ebx & (1u << 3)) != 0;
  f.bmi2 = (ebx & (1u << 8)) != 0;
  if (vectorState) {
    f.avx512f = (ebx & (1u << 16)) != 0;
    f.avx512dq = (ebx & (1u << 17)) != 0;
    f.avx512cd = (ebx & (1u << 28)) != 0;
    f.avx512bw = (ebx & (1u << 30)) != 0;
    f.avx512vl = (ebx & (1u << 31)) != 0;
    f.avx512vbmi = (ecx & (1u << 1)) != 0;
    f.avx512vbmi2 = (ecx & (1u << 6)) != 0;
  }
#endif
  return f;
}

}  // namespace

const CpuFeatures& ProcessorFeatures() {
  static const CpuFeatures features = Ask();
  return features;
}

}  // namespace quastor
