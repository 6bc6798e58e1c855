// Reads back the text of every float bit pattern with each implementation of
// the parser's float runs and compares every value with the C library's
// strtof of the same text. Two texts of each finite pattern: the writer's
// "%g" (FormatFloatG) and snprintf's "%.9g" (enough digits to give the
// pattern back, and mostly not of the forms the runs take). The patterns
// go in runs of listRun consecutive ones, separated by single spaces as a
// mesh's arrays have them and read as the lexer reads them: the run, and
// the exact reader (ParseRibNumber) from wherever the run stops. A value the
// run took that differs is a run mismatch; one the exact reader took, a
// reader mismatch.
//
// Usage: check_float_read [-jTHREADS] [first last]
// The optional range gives the first and last bit pattern (hexadecimal);
// by default all 2^32 are checked (infinities and NaNs have no text a run
// reads, and are left out). Prints, for each implementation and text, the
// numbers read, how many the run took, the mismatches and the first few,
// and the run time; exits with status 0 only when there is no mismatch. Run
// it in the "C" locale under round-to-nearest, the state a program starts
// in.

#include <algorithm>  // std::min, std::max, std::sort
#include <atomic>     // std::atomic: chunk counter and totals
#include <chrono>     // std::chrono::steady_clock: run time
#include <cmath>      // std::isfinite
#include <cstdint>    // uint32_t, uint64_t
#include <cstdio>     // snprintf, printf, fprintf
#include <cstdlib>    // strtof, strtoull, strtoul
#include <cstring>    // memcpy, strncmp
#include <mutex>      // std::mutex: the list of first mismatches
#include <string>     // std::string: texts
#include <thread>     // std::thread: the workers
#include <vector>     // std::vector: workers, values, mismatches

#include "parser/number_runs.h"
#include "parser/rib_lexer.h"  // ParseRibNumber, the exact reader behind the runs
#include "parser/rib_pool.h"
#include "rib/float_format.h"
#include "tools/check_arguments.h"

namespace quastor {
namespace {

using FloatRun = const char* (*)(const char*, const char*, RibPool<RtFloat>&);

struct Implementation {
  const char* name;
  FloatRun run;
  bool available;
};

constexpr int textKinds = 2;
const char* const textNames[textKinds] = {"\"%g\" (FormatFloatG)", "\"%.9g\""};

int Text(int kind, float value, char* out) {
  if (kind == 0) return FormatFloatG(value, out);
  return snprintf(out, 32, "%.9g", static_cast<double>(value));
}

struct Mismatch {
  uint32_t bits;
  std::string text;
  float ours;
  float reference;
  bool byRun;
};

struct Totals {
  std::atomic<uint64_t> numbers{0};
  std::atomic<uint64_t> byRun{0};
  std::atomic<uint64_t> runMismatches{0};
  std::atomic<uint64_t> readerMismatches{0};
};

constexpr size_t maxReported = 10;
constexpr uint64_t chunkSize = 1 << 20;
constexpr size_t listRun = 61;

struct Check {
  std::vector<Implementation> implementations;
  uint64_t first = 0;
  uint64_t end = 0;
  std::atomic<uint64_t> nextChunk{0};
  std::atomic<uint64_t> skipped{0};
  // [implementation][kind]
  std::vector<std::vector<Totals>> totals;
  std::mutex mutex;
  std::vector<std::vector<std::vector<Mismatch>>> reported;
};

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Reads text (numbers and spaces, then "]") as the lexer does into values,
// marking those the run took; false where something but a number stops both.
bool ReadAll(FloatRun run, const char* begin, const char* end, RibPool<RtFloat>& floats,
             std::vector<float>& values, std::vector<char>& byRun) {
  values.clear();
  byRun.clear();
  const char* p = begin;
  for (;;) {
    floats.clear();
    const char* stop = run(p, end, floats);
    values.insert(values.end(), floats.begin(), floats.end());
    byRun.insert(byRun.end(), floats.size(), 1);
    p = stop;
    while (*p == ' ') ++p;
    if (*p == ']') return true;
    RibNumber number;
    const char* after = ParseRibNumber(p, &number);
    if (after == nullptr || after == p) return false;
    values.push_back(number.real);
    byRun.push_back(0);
    p = after;
  }
}

void Work(Check* check) {
  const size_t ways = check->implementations.size();
  std::vector<uint32_t> patterns;
  std::vector<float> references;
  std::vector<size_t> starts;
  std::string text;
  std::vector<float> values;
  std::vector<char> byRun;
  RibPool<RtFloat> floats;
  for (;;) {
    const uint64_t begin = check->first + check->nextChunk.fetch_add(1) * chunkSize;
    if (begin >= check->end) return;
    const uint64_t chunkEnd = std::min(begin + chunkSize, check->end);
    uint64_t skipped = 0;
    for (uint64_t from = begin; from < chunkEnd; from += listRun) {
      const uint64_t to = std::min<uint64_t>(from + listRun, chunkEnd);
      for (int kind = 0; kind < textKinds; ++kind) {
        patterns.clear();
        references.clear();
        starts.clear();
        text.clear();
        for (uint64_t pattern = from; pattern < to; ++pattern) {
          const uint32_t bits = static_cast<uint32_t>(pattern);
          float value;
          std::memcpy(&value, &bits, sizeof value);
          if (!std::isfinite(value)) {
            if (kind == 0) ++skipped;
            continue;
          }
          char number[40];
          const int length = Text(kind, value, number);
          number[length] = '\0';
          patterns.push_back(bits);
          references.push_back(std::strtof(number, nullptr));
          starts.push_back(text.size());
          text.append(number, static_cast<size_t>(length));
          text += ' ';
        }
        if (patterns.empty()) continue;
        text += "]";
        for (size_t w = 0; w < ways; ++w) {
          const Implementation& way = check->implementations[w];
          Totals& totals = check->totals[w][static_cast<size_t>(kind)];
          const bool read =
              ReadAll(way.run, text.data(), text.data() + text.size(), floats, values, byRun);
          uint64_t taken = 0, runBad = 0, readerBad = 0;
          for (size_t i = 0; i < patterns.size(); ++i) {
            const bool good = read && i < values.size() && Bits(values[i]) == Bits(references[i]);
            const bool fast = read && i < values.size() && byRun[i] != 0;
            taken += fast ? 1 : 0;
            if (good) continue;
            (fast ? runBad : readerBad) += 1;
            std::lock_guard<std::mutex> lock(check->mutex);
            std::vector<Mismatch>& list = check->reported[w][static_cast<size_t>(kind)];
            if (list.size() < maxReported * 4) {
              const size_t next = i + 1 < starts.size() ? starts[i + 1] : text.size() - 1;
              list.push_back({patterns[i], text.substr(starts[i], next - starts[i] - 1),
                              i < values.size() ? values[i] : 0.0f, references[i], fast});
            }
          }
          if (values.size() != patterns.size() && read) readerBad += 1;
          totals.numbers += patterns.size();
          totals.byRun += taken;
          totals.runMismatches += runBad;
          totals.readerMismatches += readerBad;
        }
      }
    }
    check->skipped += skipped;
  }
}

int Main(int argc, char** argv) {
  unsigned threads;
  if (!TakeThreads("check_float_read", argc, argv, &threads)) return 2;
  Check check;
  check.end = uint64_t{1} << 32;
  if ((argc != 1 && argc != 3) ||
      (argc == 3 && !ReadRange(argv[1], argv[2], &check.first, &check.end))) {
    fprintf(stderr, "usage: check_float_read [-jTHREADS] [first last]\n");
    return 2;
  }
  const Implementation all[] = {
      {"ReadFloatRunBase", ReadFloatRunBase, true},
      {"ReadFloatRunAvx2", ReadFloatRunAvx2, FloatRunAvx2Available()},
      {"ReadFloatRunAvx512", ReadFloatRunAvx512, FloatRunAvx512Available()},
      {"ReadFloatRun", ReadFloatRun, true}};
  for (const Implementation& way : all) {
    if (way.available) {
      check.implementations.push_back(way);
    } else {
      printf("%s: not checked, the processor lacks the instructions\n", way.name);
    }
  }
  const size_t ways = check.implementations.size();
  check.totals = std::vector<std::vector<Totals>>(ways);
  for (std::vector<Totals>& row : check.totals) row = std::vector<Totals>(textKinds);
  check.reported.assign(ways, std::vector<std::vector<Mismatch>>(textKinds));

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(Work, &check);
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  printf("patterns 0x%08llx..0x%08llx (%llu, %llu infinities and NaNs left out), %.1f s on %u "
         "threads\n",
         static_cast<unsigned long long>(check.first),
         static_cast<unsigned long long>(check.end - 1),
         static_cast<unsigned long long>(check.end - check.first),
         static_cast<unsigned long long>(check.skipped.load()), seconds, threads);
  uint64_t mismatches = 0;
  for (size_t w = 0; w < ways; ++w) {
    for (int kind = 0; kind < textKinds; ++kind) {
      const Totals& totals = check.totals[w][static_cast<size_t>(kind)];
      printf("%s, %s text: %llu numbers, %llu taken by the run, %llu run mismatches, %llu exact "
             "reader mismatches\n",
             check.implementations[w].name, textNames[kind],
             static_cast<unsigned long long>(totals.numbers.load()),
             static_cast<unsigned long long>(totals.byRun.load()),
             static_cast<unsigned long long>(totals.runMismatches.load()),
             static_cast<unsigned long long>(totals.readerMismatches.load()));
      mismatches += totals.runMismatches.load() + totals.readerMismatches.load();
      std::vector<Mismatch>& list = check.reported[w][static_cast<size_t>(kind)];
      std::sort(list.begin(), list.end(),
                [](const Mismatch& a, const Mismatch& b) { return a.bits < b.bits; });
      for (size_t i = 0; i < list.size() && i < maxReported; ++i) {
        const Mismatch& m = list[i];
        printf("  0x%08x \"%s\": read %a (by the %s), strtof %a\n", m.bits, m.text.c_str(),
               static_cast<double>(m.ours), m.byRun ? "run" : "exact reader",
               static_cast<double>(m.reference));
      }
    }
  }
  fflush(stdout);
  return mismatches == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quastor

int main(int argc, char** argv) { return quastor::Main(argc, argv); }
