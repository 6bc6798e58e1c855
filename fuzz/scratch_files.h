// What the parser's fuzz targets share: a check that ends the run with a
// message, and scratch files that a run writes and reads back.
#ifndef QUASTOR_FUZZ_SCRATCH_FILES_H
#define QUASTOR_FUZZ_SCRATCH_FILES_H

#include <unistd.h>  // mkdtemp

#include <cstdio>   // FILE, fopen, fread, fclose, fprintf
#include <cstdlib>  // abort
#include <string>

namespace quastor {
namespace fuzz {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// The path of a file called name in this process's scratch directory,
// made on first use under /dev/shm where the system has it (each run
// writes and reads back two files, which on a disk cost more than the run
// itself), else under /tmp. target names the directory.
inline std::string Scratch(const char* target, const char* name) {
  static std::string directory;
  if (directory.empty()) {
    std::string inMemory = std::string("/dev/shm/") + target + ".XXXXXX";
    std::string onDisk = std::string("/tmp/") + target + ".XXXXXX";
    const char* made = mkdtemp(&inMemory[0]);
    if (made == nullptr) made = mkdtemp(&onDisk[0]);
    Check(made != nullptr, "scratch directory");
    directory = made;
  }
  return directory + "/" + name;
}

inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  Check(file != nullptr, "reading the output back");
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

}  // namespace fuzz
}  // namespace quastor

#endif  // QUASTOR_FUZZ_SCRATCH_FILES_H
