// Compares the integer list implementations (FormatIntListBase, the SSE2
// one, and FormatIntListAvx512 where the processor has it) with the C
// library's snprintf "%d" and with each other, for every int32 value, on
// all cores or on as many threads as -j gives (a shared machine).
//
// The values are given in arrays as a writer's arrays have them: runs of
// consecutive values cut into lists of several lengths (one value; fewer
// than a vector step; one step; steps and a remainder; many steps), so that
// every remainder path and every kind of step sees every value; and lists
// in which every eighth entry is INT_MIN, so that the steps that mix short
// and long values give every value the long form too. Each list's whole
// text is compared with the references, each followed by a space; the
// bytes past the room the list is given are checked to be untouched.
//
// Usage: check_int_format [-jTHREADS] [first last]
// The optional range gives the first and last value as 32-bit patterns
// (hexadecimal: 80000000 is INT_MIN); by default all 2^32 are checked.
// Prints each implementation's and each shape's mismatches (a mismatch is
// a list), the first few, and the run time; exits with status 0 only when
// there is none.

#include <algorithm>  // std::min, std::sort
#include <atomic>     // std::atomic: chunk counter and totals
#include <chrono>     // std::chrono::steady_clock: run time
#include <cstdint>    // int32_t, uint32_t, uint64_t, INT32_MIN
#include <cstdio>     // snprintf, printf, fprintf: the reference and the report
#include <cstdlib>    // strtoull, strtoul
#include <cstring>    // memcmp, memset, strncmp
#include <mutex>      // std::mutex: the list of first mismatches
#include <string>     // std::string: texts
#include <thread>     // std::thread: the workers
#include <vector>     // std::vector: workers, lists, mismatches

#include "rib/int_format.h"
#include "tools/check_arguments.h"

namespace quastor {
namespace {

constexpr uint64_t chunkSize = 1 << 20;
constexpr size_t maxReported = 10;
// Bytes after each list's room that must stay as they were.
constexpr size_t guardSize = 64;
constexpr unsigned char guardByte = 0xA5;

struct Implementation {
  const char* name;
  char* (*format)(const RtInt*, size_t, char*);
  bool available;
};

// How the chunk's values are put in lists: lists of `length` entries
// (the last one shorter), and with INT_MIN before every seven values.
struct Shape {
  const char* name;
  size_t length;
  bool withIntMin;
};

const Shape shapes[] = {
    {"lists of 1", 1, false},
    {"lists of 7", 7, false},
    {"lists of 8", 8, false},
    {"lists of 13", 13, false},
    {"lists of 61", 61, false},
    {"lists of 1003", 1003, false},
    {"lists of 64, every eighth INT_MIN", 64, true},
};
constexpr size_t shapeCount = sizeof shapes / sizeof shapes[0];

struct Mismatch {
  uint32_t first;  // the list's first value, as a pattern
  size_t shape;
  size_t implementation;
  std::string ours;
  std::string reference;
};

struct Run {
  const Implementation* implementations;
  size_t implementationCount;
  uint64_t first;
  uint64_t end;  // one past the last pattern
  std::atomic<uint64_t> nextChunk{0};
  // Per shape and implementation: lists whose text differs from snprintf's,
  // lists whose text differs from the first implementation's, and stores
  // past the room.
  std::atomic<uint64_t> mismatches[shapeCount][4]{};
  std::atomic<uint64_t> unlikeBase[shapeCount][4]{};
  std::atomic<uint64_t> overruns{0};
  std::mutex mutex;
  std::vector<Mismatch> reported;
};

void AppendReference(std::string& text, RtInt value) {
  char digits[16];
  const int length = snprintf(digits, sizeof digits, "%d", value);
  text.append(digits, static_cast<size_t>(length));
  text += ' ';
}

// The lists of one chunk in one shape: values and, for each value, where
// its reference text starts (one more at the end).
struct Lists {
  std::vector<RtInt> values;
  std::vector<size_t> starts;
  std::string reference;
};

void MakeLists(uint64_t begin, uint64_t end, bool withIntMin, Lists* lists) {
  lists->values.clear();
  lists->starts.clear();
  lists->reference.clear();
  for (uint64_t pattern = begin; pattern < end; ++pattern) {
    if (withIntMin && lists->values.size() % 8 == 0) {
      lists->starts.push_back(lists->reference.size());
      lists->values.push_back(INT32_MIN);
      AppendReference(lists->reference, INT32_MIN);
    }
    const RtInt value = static_cast<RtInt>(static_cast<uint32_t>(pattern));
    lists->starts.push_back(lists->reference.size());
    lists->values.push_back(value);
    AppendReference(lists->reference, value);
  }
  lists->starts.push_back(lists->reference.size());
}

void Report(Run* run, const Mismatch& mismatch) {
  std::lock_guard<std::mutex> lock(run->mutex);
  if (run->reported.size() < maxReported * 4) run->reported.push_back(mismatch);
}

void CheckShape(Run* run, size_t shape, const Lists& lists) {
  const size_t length = shapes[shape].length;
  const size_t room = length * intListRoomPerValue;
  // Each implementation's output block: the room of a whole list, and the
  // guard after the room of the list at hand.
  std::vector<char> out[4];
  for (size_t k = 0; k < run->implementationCount; ++k) out[k].resize(room + guardSize);
  std::vector<RtInt> list;
  for (size_t at = 0; at < lists.values.size(); at += length) {
    const size_t count = std::min(length, lists.values.size() - at);
    list.assign(lists.values.begin() + static_cast<std::ptrdiff_t>(at),
                lists.values.begin() + static_cast<std::ptrdiff_t>(at + count));
    const char* reference = lists.reference.data() + lists.starts[at];
    const size_t referenceSize = lists.starts[at + count] - lists.starts[at];
    size_t sizes[4];
    for (size_t k = 0; k < run->implementationCount; ++k) {
      const Implementation& implementation = run->implementations[k];
      char* block = out[k].data();
      std::memset(block + count * intListRoomPerValue, guardByte, guardSize);
      sizes[k] = static_cast<size_t>(implementation.format(list.data(), count, block) - block);
      bool guarded = true;
      for (size_t g = 0; g < guardSize; ++g) {
        guarded &= static_cast<unsigned char>(block[count * intListRoomPerValue + g]) == guardByte;
      }
      if (!guarded) ++run->overruns;
      const bool same =
          sizes[k] == referenceSize && std::memcmp(block, reference, referenceSize) == 0;
      if (!same) {
        ++run->mismatches[shape][k];
        Report(run, {static_cast<uint32_t>(list[0]), shape, k,
                     std::string(block, std::min(sizes[k], room)),
                     std::string(reference, referenceSize)});
      }
      if (k > 0 && (sizes[k] != sizes[0] || std::memcmp(block, out[0].data(), sizes[0]) != 0)) {
        ++run->unlikeBase[shape][k];
      }
    }
  }
}

void Work(Run* run) {
  Lists plain;
  Lists withIntMin;
  for (;;) {
    const uint64_t begin = run->first + run->nextChunk.fetch_add(1) * chunkSize;
    if (begin >= run->end) return;
    const uint64_t end = std::min(begin + chunkSize, run->end);
    MakeLists(begin, end, false, &plain);
    MakeLists(begin, end, true, &withIntMin);
    for (size_t shape = 0; shape < shapeCount; ++shape) {
      CheckShape(run, shape, shapes[shape].withIntMin ? withIntMin : plain);
    }
  }
}

int Main(int argc, char** argv) {
  unsigned threads;
  if (!TakeThreads("check_int_format", argc, argv, &threads)) return 2;
  uint64_t first = 0;
  uint64_t end = uint64_t{1} << 32;
  if ((argc != 1 && argc != 3) || (argc == 3 && !ReadRange(argv[1], argv[2], &first, &end))) {
    fprintf(stderr, "usage: check_int_format [-jTHREADS] [first last]\n");
    return 2;
  }
  const Implementation all[] = {
      {"FormatIntListBase", FormatIntListBase, true},
      {"FormatIntListAvx512", FormatIntListAvx512, IntListAvx512Available()},
  };
  Implementation implementations[4];
  size_t count = 0;
  for (const Implementation& implementation : all) {
    if (implementation.available) {
      implementations[count++] = implementation;
    } else {
      printf("%s: not checked, the processor lacks the instructions\n", implementation.name);
    }
  }

  Run run;
  run.implementations = implementations;
  run.implementationCount = count;
  run.first = first;
  run.end = end;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(Work, &run);
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  printf("values 0x%08llx..0x%08llx (%llu), %.1f s on %u threads\n",
         static_cast<unsigned long long>(first), static_cast<unsigned long long>(end - 1),
         static_cast<unsigned long long>(end - first), seconds, threads);
  uint64_t total = run.overruns.load();
  for (size_t k = 0; k < count; ++k) {
    for (size_t shape = 0; shape < shapeCount; ++shape) {
      const uint64_t mismatches = run.mismatches[shape][k].load();
      const uint64_t unlike = run.unlikeBase[shape][k].load();
      total += mismatches + unlike;
      printf("%s, %s: %llu lists unlike snprintf", implementations[k].name, shapes[shape].name,
             static_cast<unsigned long long>(mismatches));
      if (k > 0) {
        printf(", %llu unlike %s", static_cast<unsigned long long>(unlike),
               implementations[0].name);
      }
      printf("\n");
    }
  }
  printf("stores past the room: %llu\n", static_cast<unsigned long long>(run.overruns.load()));
  std::sort(run.reported.begin(), run.reported.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.first < b.first; });
  for (size_t i = 0; i < run.reported.size() && i < maxReported; ++i) {
    const Mismatch& m = run.reported[i];
    // From a little before the first byte that differs.
    size_t differs = 0;
    while (differs < m.ours.size() && differs < m.reference.size() &&
           m.ours[differs] == m.reference[differs]) {
      ++differs;
    }
    const size_t from = differs > 40 ? differs - 40 : 0;
    printf(
        "  %s, %s, the list from 0x%08x, byte %zu on:\n    ours     \"%s\"\n"
        "    snprintf \"%s\"\n",
        implementations[m.implementation].name, shapes[m.shape].name, m.first, from,
        m.ours.substr(from, 120).c_str(), m.reference.substr(from, 120).c_str());
  }
  return total == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quastor

int main(int argc, char** argv) { return quastor::Main(argc, argv); }
