// What the tables of names cost per entry as a stream fills them. Each
// measurement runs in a child process of its own and prints the growth of
// the peak resident size over the child's baseline, divided by the entries:
// - declarations: distinct Declare statements ("nI" "uniform float") copied
//   by the tool's convert path (CopyRib) into a writer on the null device,
//   so the parser's table, the writer's and the interned names all fill;
// - light handles: distinct LightSource statements by the same path, so the
//   parser's handle names and whatever the writer keeps fill;
// - inline tokens: distinct "uniform float tI" tokens written by a writer
//   from memory, so the writer's table and the interned names fill.
// The input text is made before the baseline, the resident size then, is
// taken: it is not counted.
// Usage: symbol_memory [entries, default 1000000]
#include <sys/resource.h>  // getrusage: peak resident size
#include <sys/wait.h>      // waitpid
#include <unistd.h>        // fork, pipe

#include <cstdio>
#include <cstdlib>  // atol, _Exit
#include <string>

#include "rib/rib_writer.h"
#include "ribtool/rib_copy.h"

namespace {

using namespace quastor;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The resident size now: the baseline, as the peak so far may be higher
// (the input text's buffer grew by doubling).
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return PeakKilobytes();
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : PeakKilobytes();
}

// Copies text by convert's path into a writer on the null device; the
// growth of the peak over the start, in bytes, or -1 when the copy failed.
double CopyGrowth(const std::string& text) {
  FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (in == nullptr) return -1;
  FILE* errors = std::fopen("/dev/null", "w");
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  const long before = ResidentKilobytes();
  const RibInput input = {in, "stream"};
  const int failures = CopyRib(writer, nullptr, &input, 1, errors);
  const long after = PeakKilobytes();
  std::fclose(in);
  std::fclose(errors);
  return failures == 0 ? (after - before) * 1024.0 : -1;
}

double DeclareStatements(long count) {
  std::string text;
  for (long i = 0; i < count; ++i) text += "Declare \"n" + std::to_string(i) + "\" \"uniform float\"\n";
  return CopyGrowth(text);
}

double LightHandles(long count) {
  std::string text;
  for (long i = 1; i <= count; ++i) text += "LightSource \"pointlight\" " + std::to_string(i) + "\n";
  return CopyGrowth(text);
}

double InlineTokens(long count) {
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  RtFloat value = 0.5f;
  RtPointer values[1] = {&value};
  std::string token;
  const long before = ResidentKilobytes();
  for (long i = 0; i < count; ++i) {
    token = "uniform float t" + std::to_string(i);
    RtToken tokens[1] = {const_cast<RtToken>(token.c_str())};
    writer.SurfaceV(const_cast<RtToken>("s"), 1, tokens, values);
  }
  return (PeakKilobytes() - before) * 1024.0;
}

// Runs measure in a child and prints its bytes per entry; text is the
// average length of the entries' names, NUL included, for the reader.
bool Report(const char* what, double (*measure)(long), long count, double text) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const double bytes = measure(count);
    if (write(ends[1], &bytes, sizeof bytes) != sizeof bytes) std::_Exit(1);
    std::_Exit(0);
  }
  close(ends[1]);
  double bytes = -1;
  const bool read = ::read(ends[0], &bytes, sizeof bytes) == sizeof bytes;
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read || bytes < 0) {
    std::printf("%-15s failed\n", what);
    return false;
  }
  std::printf("%-15s %8ld entries: %7.1f MiB, %6.1f bytes an entry (names %.1f bytes)\n", what,
              count, bytes / (1 << 20), bytes / count, text);
  return true;
}

// Average length of the decimal numbers 0 (or 1) to count, plus extra.
double NameLength(long first, long count, double extra) {
  double total = 0;
  for (long i = first; i < first + count; ++i) total += std::to_string(i).size();
  return total / count + extra;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  if (count <= 0) return 2;
  bool ok = Report("declarations", DeclareStatements, count, NameLength(0, count, 2));
  // A handle's name is "#" and the number.
  ok = Report("light handles", LightHandles, count, NameLength(1, count, 2)) && ok;
  // The whole token and its bare name are both kept.
  ok = Report("inline tokens", InlineTokens, count, NameLength(0, count, 16 + 2)) && ok;
  return ok ? 0 : 1;
}
