// Compares FormatFloatG, FormatFloatGPadded, the implementations of
// FormatFloatGList and FormatFloatF with the C library's snprintf "%g" and
// "%f" for every float bit pattern, on all cores or on as many threads as
// -j gives (a shared machine). The list implementations
// are given the patterns in runs of listRun consecutive ones, and their
// whole text is compared with the references joined by spaces. Consecutive
// patterns are almost never all whole numbers, so the lists are also given
// every whole number from 0 to 2^24 in runs of consecutive ones: all
// positive, all negative and with alternating signs (the blocks that the
// lists write by their digits, and those across 10^6 that they do not).
//
// Usage: check_float_format [-jTHREADS] [g|f|all|whole] [first last]
// g: the "%g" functions; f: FormatFloatF; whole: the lists' whole numbers
// alone.
// The optional range gives the first and last bit pattern (hexadecimal) to
// check; by default all 2^32 are checked, and then the whole numbers. Prints
// the number of mismatches, the first few, and the run time; exits with status 0 only when there is
// no mismatch. Run it in the "C" locale under round-to-nearest, the state a
// program starts in.

#include <algorithm>  // std::min, std::sort
#include <atomic>     // std::atomic: chunk counter and totals
#include <chrono>     // std::chrono::steady_clock: run time
#include <cstdint>    // uint32_t, uint64_t
#include <cstdio>     // snprintf, printf, fprintf: the reference and the report
#include <cstdlib>    // strtoull, strtoul
#include <cstring>    // memcpy, memcmp, strcmp, strncmp
#include <mutex>      // std::mutex: the list of first mismatches
#include <string>     // std::string: mismatch texts
#include <thread>     // std::thread: one worker per core
#include <vector>     // std::vector: workers and mismatches

#include "rib/float_format.h"
#include "tools/check_arguments.h"

namespace quastor {
namespace {

struct Mismatch {
  uint32_t bits;
  std::string ours;
  std::string reference;
};

constexpr size_t maxReported = 10;
constexpr uint64_t chunkSize = 1 << 20;

int ReferenceG(char* out, size_t size, float value) {
  return snprintf(out, size, "%g", static_cast<double>(value));
}

int ReferenceF(char* out, size_t size, float value) {
  return snprintf(out, size, "%f", static_cast<double>(value));
}

struct Check {
  const char* name;
  int (*function)(float, char*);  // null: list, a FormatFloatGList implementation
  int (*reference)(char*, size_t, float);
  int maxText;
  size_t (*list)(const float*, size_t, char*);
  // Null: the value checked at index i is the bit pattern i. Else the
  // pattern for the index.
  uint32_t (*pattern)(uint64_t index);
};

// The whole numbers 0 to 2^24 - 1 three times over, for the lists: index
// n, 2^24 + n and 2^25 + n give n, -n, and n with the sign of n's low bit.
constexpr uint64_t wholeCount = uint64_t{3} << 24;

uint32_t WholePattern(uint64_t index) {
  const uint32_t n = static_cast<uint32_t>(index & 0xFFFFFF);
  const uint64_t order = index >> 24;
  const bool negative = order == 1 || (order == 2 && (n & 1) != 0);
  const float value = negative ? -static_cast<float>(n) : static_cast<float>(n);
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr size_t listRun = 61;

struct Run {
  const Check* check;
  uint64_t first;
  uint64_t end;  // one past the last pattern
  std::atomic<uint64_t> nextChunk{0};
  std::atomic<uint64_t> mismatches{0};
  std::mutex mutex;
  std::vector<Mismatch> reported;
};

// The patterns [begin, end) through FormatFloatGList, listRun at a time;
// returns the number of runs whose text differs.
uint64_t CheckList(Run* run, uint64_t begin, uint64_t end) {
  float values[listRun];
  char ours[FloatGListRoom(listRun)];
  std::string reference;
  uint64_t mismatches = 0;
  for (uint64_t first = begin; first < end; first += listRun) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(listRun, end - first));
    reference.clear();
    for (size_t i = 0; i < count; ++i) {
      const uint64_t index = first + i;
      const uint32_t bits = run->check->pattern == nullptr ? static_cast<uint32_t>(index)
                                                           : run->check->pattern(index);
      std::memcpy(&values[i], &bits, sizeof bits);
      char text[64];
      ReferenceG(text, sizeof text, values[i]);
      reference += ' ';
      reference += text;
    }
    const size_t length = run->check->list(values, count, ours);
    if (length == reference.size() && std::memcmp(ours, reference.data(), length) == 0) continue;
    ++mismatches;
    std::lock_guard<std::mutex> lock(run->mutex);
    if (run->reported.size() < maxReported * 4) {
      run->reported.push_back({static_cast<uint32_t>(first),
                               std::string(ours, std::min(length, sizeof ours)), reference});
    }
  }
  return mismatches;
}

void Work(Run* run) {
  char ours[64];
  char reference[64];
  const Check& check = *run->check;
  for (;;) {
    const uint64_t begin = run->first + run->nextChunk.fetch_add(1) * chunkSize;
    if (begin >= run->end) return;
    const uint64_t end = std::min(begin + chunkSize, run->end);
    if (check.function == nullptr) {
      run->mismatches += CheckList(run, begin, end);
      continue;
    }
    uint64_t mismatches = 0;
    for (uint64_t pattern = begin; pattern < end; ++pattern) {
      const uint32_t bits = static_cast<uint32_t>(pattern);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      const int length = check.function(value, ours);
      const int referenceLength = check.reference(reference, sizeof reference, value);
      if (length == referenceLength && length <= check.maxText &&
          std::memcmp(ours, reference, static_cast<size_t>(length)) == 0) {
        continue;
      }
      ++mismatches;
      std::lock_guard<std::mutex> lock(run->mutex);
      if (run->reported.size() < maxReported * 4) {
        const int kept = std::max(0, std::min(length, static_cast<int>(sizeof ours)));
        run->reported.push_back({bits, std::string(ours, static_cast<size_t>(kept)), reference});
      }
    }
    run->mismatches += mismatches;
  }
}

// Checks one function over [first, end); returns the number of mismatches.
uint64_t CheckRange(const Check& check, uint64_t first, uint64_t end, unsigned threads) {
  Run run;
  run.check = &check;
  run.first = first;
  run.end = end;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(Work, &run);
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::sort(run.reported.begin(), run.reported.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.bits < b.bits; });
  printf("%s: %llu patterns 0x%08llx..0x%08llx, %llu mismatches, %.1f s on %u threads\n",
         check.name, static_cast<unsigned long long>(end - first),
         static_cast<unsigned long long>(first), static_cast<unsigned long long>(end - 1),
         static_cast<unsigned long long>(run.mismatches.load()), seconds, threads);
  for (size_t i = 0; i < run.reported.size() && i < maxReported; ++i) {
    const Mismatch& m = run.reported[i];
    printf("  0x%08x: ours \"%s\" (%zu chars), snprintf \"%s\"\n", m.bits, m.ours.c_str(),
           m.ours.size(), m.reference.c_str());
  }
  fflush(stdout);
  return run.mismatches.load();
}

// Whether the processor can run the check's function.
bool Available(const Check& check) {
  if (check.list == FormatFloatGListBmi) return FloatGListBmiAvailable();
  if (check.list == FormatFloatGListAvx512) return FloatGListAvx512Available();
  return true;
}

int Main(int argc, char** argv) {
  unsigned threads;
  if (!TakeThreads("check_float_format", argc, argv, &threads)) return 2;
  static const Check checks[] = {
      {"FormatFloatG", FormatFloatG, ReferenceG, maxFloatGText, nullptr, nullptr},
      {"FormatFloatGPadded", FormatFloatGPadded, ReferenceG, maxFloatGText, nullptr, nullptr},
      {"FormatFloatGListBase (runs of 61 patterns; a mismatch is a run)", nullptr, ReferenceG, 0,
       FormatFloatGListBase, nullptr},
      {"FormatFloatGListBmi (runs of 61 patterns; a mismatch is a run)", nullptr, ReferenceG, 0,
       FormatFloatGListBmi, nullptr},
      {"FormatFloatGListAvx512 (runs of 61 patterns; a mismatch is a run)", nullptr, ReferenceG, 0,
       FormatFloatGListAvx512, nullptr},
      {"FormatFloatF", FormatFloatF, ReferenceF, maxFloatFText, nullptr, nullptr}};
  static const Check wholeChecks[] = {
      {"FormatFloatGListBase, whole numbers (indices: n, -n, alternating signs)", nullptr,
       ReferenceG, 0, FormatFloatGListBase, WholePattern},
      {"FormatFloatGListBmi, whole numbers (indices: n, -n, alternating signs)", nullptr,
       ReferenceG, 0, FormatFloatGListBmi, WholePattern},
      {"FormatFloatGListAvx512, whole numbers (indices: n, -n, alternating signs)", nullptr,
       ReferenceG, 0, FormatFloatGListAvx512, WholePattern}};
  const char* which = argc > 1 ? argv[1] : "all";
  uint64_t first = 0;
  uint64_t end = uint64_t{1} << 32;
  const bool wholeOnly = std::strcmp(which, "whole") == 0;
  const bool known = std::strcmp(which, "g") == 0 || std::strcmp(which, "f") == 0 ||
                     std::strcmp(which, "all") == 0 || (wholeOnly && argc == 2);
  if (!known || (argc != 1 && argc != 2 && argc != 4) ||
      (argc == 4 && !ReadRange(argv[2], argv[3], &first, &end))) {
    fprintf(stderr, "usage: check_float_format [-jTHREADS] [g|f|all|whole] [first last]\n");
    return 2;
  }
  uint64_t mismatches = 0;
  if (std::strcmp(which, "f") != 0) {
    for (int i = 0; i < 5 && !wholeOnly; ++i) {
      if (!Available(checks[i])) {
        printf("%s: not checked, the processor lacks the instructions\n", checks[i].name);
        continue;
      }
      mismatches += CheckRange(checks[i], first, end, threads);
    }
    // The whole numbers with the whole space only: they are not a range of
    // patterns.
    if (argc != 4) {
      for (const Check& check : wholeChecks) {
        if (!Available(check)) continue;
        mismatches += CheckRange(check, 0, wholeCount, threads);
      }
    }
  }
  if (std::strcmp(which, "g") != 0 && !wholeOnly) {
    mismatches += CheckRange(checks[5], first, end, threads);
  }
  return mismatches == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quastor

int main(int argc, char** argv) { return quastor::Main(argc, argv); }
