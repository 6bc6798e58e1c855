// The command line the exhaustive checks share: "-jTHREADS" first, then a
// range of 32-bit patterns given as two hexadecimal numbers, first and last.
#ifndef QUASTOR_TOOLS_CHECK_ARGUMENTS_H
#define QUASTOR_TOOLS_CHECK_ARGUMENTS_H

#include <algorithm>  // std::max
#include <cstdint>    // uint64_t
#include <cstdio>     // fprintf
#include <cstdlib>    // strtoul, strtoull
#include <cstring>    // strncmp
#include <thread>     // std::thread::hardware_concurrency

namespace quastor {

// Takes a leading "-jTHREADS" off argc/argv into *threads (every core when
// there is none); false, having said why, when its count is not 1 to 1024.
inline bool TakeThreads(const char* tool, int& argc, char**& argv, unsigned* threads) {
  *threads = std::max(1u, std::thread::hardware_concurrency());
  if (argc <= 1 || std::strncmp(argv[1], "-j", 2) != 0) return true;
  char* rest = nullptr;
  const unsigned long asked = strtoul(argv[1] + 2, &rest, 10);
  if (rest == argv[1] + 2 || *rest != '\0' || asked == 0 || asked > 1024) {
    fprintf(stderr, "%s: -j takes a thread count from 1 to 1024\n", tool);
    return false;
  }
  *threads = static_cast<unsigned>(asked);
  --argc;
  ++argv;
  return true;
}

// The patterns [*first, *end) the texts first and last name, hexadecimal
// and inclusive; false when they are no range of 32-bit patterns.
inline bool ReadRange(const char* firstText, const char* lastText, uint64_t* first, uint64_t* end) {
  *first = strtoull(firstText, nullptr, 16);
  *end = strtoull(lastText, nullptr, 16) + 1;
  return *first < *end && *end <= (uint64_t{1} << 32);
}

}  // namespace quastor

#endif  // QUASTOR_TOOLS_CHECK_ARGUMENTS_H
