// Parses a long RIB stream from a pipe, so that a memory measurement sees
// that the parser's memory follows the largest request, not the stream: a
// child process writes a 10000-quad mesh statement over and over until
// the stream holds the megabytes asked for; the parser reads it into a
// context that does nothing. Prints the stream's size and the peak resident
// size before and after parsing.
// Usage: parse_memory [megabytes, default 1024] [ascii|binary]
#include <sys/resource.h>  // getrusage: peak resident size
#include <sys/wait.h>      // waitpid: the writing child
#include <unistd.h>        // fork, pipe

#include <cstdio>
#include <cstdlib>  // atol, exit
#include <cstring>  // strcmp
#include <string>

#include "bench/bench_mesh.h"
#include "bench/null_context.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quastor;
  long megabytes = argc > 1 ? std::atol(argv[1]) : 1024;
  RtInt binary = argc > 2 && std::strcmp(argv[2], "binary") == 0;
  int ends[2];
  if (pipe(ends) != 0) return 2;
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string statement;
    {
      bench::Mesh mesh = bench::MakeGridMesh(100);
      RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &binary, RI_NULL);
      statement = bench::CaptureStream([&](FILE* stream) {
        DivertedOutput divert(writer, stream);
        bench::WriteMesh(writer, mesh);
      });
    }
    FILE* out = fdopen(ends[1], "wb");
    long long total = 0, wanted = static_cast<long long>(megabytes) << 20;
    while (total < wanted) {
      std::fwrite(statement.data(), 1, statement.size(), out);
      total += static_cast<long long>(statement.size());
    }
    std::fclose(out);
    std::_Exit(0);
  }
  close(ends[1]);
  FILE* in = fdopen(ends[0], "rb");
  bench::NullContext context;
  long before;
  int errors;
  {
    RibWriter declarations(const_cast<RtToken>("/dev/null"), RI_NULL);  // the standard ones
    RibParser parser(context);
    before = PeakKilobytes();
    errors = parser.ParseStream(in, "pipe");
  }
  long after = PeakKilobytes();
  std::fclose(in);
  int status = 0;
  waitpid(child, &status, 0);
  std::printf(
      "parsing %ld MiB of %s RIB from a pipe: peak before %ld KiB, after %ld KiB, %d errors\n",
      megabytes, binary ? "binary" : "ascii", before, after, errors);
  return errors == 0 ? 0 : 1;
}
