/*
 * Runs a test's calls against RIB output going to a file of its own, then reads the file back as
 * bytes for the test to compare. Paths come from TemporaryPath, which records each one in a
 * directory shared by the process and removed at its normal exit. The context or writer has to be
 * closed before the file is read, so both captures end it first. The remaining functions turn
 * bytes into readable text and hex text into bytes.
 */
#include "tests/support/rib_capture.h"

#include <unistd.h>  // mkdtemp, unlink, rmdir, getpid

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace quastor {
namespace test {

const char ribHeader[] = "##RenderMan RIB-Structure 1.0\nversion 3.03\n";

namespace {

// Removed by the process that made it: a forked child that calls exit
// leaves the parent's files alone.
struct TemporaryDirectory {
  std::string path;
  std::vector<std::string> files;
  pid_t owner = getpid();
  TemporaryDirectory() {
    char pattern[] = "/tmp/quastor-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path = pattern;
  }
  ~TemporaryDirectory() {
    if (getpid() != owner) return;
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& file : files) unlink(file.c_str());
    rmdir(path.c_str());
  }
};

TemporaryDirectory& Directory() {
  static TemporaryDirectory directory;
  return directory;
}

}  // namespace

std::string TemporaryPath(const std::string& name) {
  static int serial = 0;
  // The number keeps equal names apart: 1-capture.rib, then 2-capture.rib.
  std::string path = Directory().path + "/" + std::to_string(++serial) + "-" + name;
  Directory().files.push_back(path);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CaptureRib(const std::function<void()>& calls, Encoding encoding) {
  std::string path = TemporaryPath("capture.rib");
  RtString format = encoding == Encoding::binary ? "binary" : "ascii";
  // The format has to be in place when RiBegin opens the file; it is put back to ascii before the
  // calls run.
  RiOption("rib", "format", &format, RI_NULL);
  RiBegin(path.c_str());
  RtString ascii = "ascii";
  RiOption("rib", "format", &ascii, RI_NULL);
  calls();
  RiEnd();
  return ReadFile(path);
}

std::string CaptureWriter(const std::function<void(RibWriter&)>& calls, Encoding encoding) {
  std::string path = TemporaryPath("writer.rib");
  RtInt binary = encoding == Encoding::binary;
  long start;
  {
    RibWriter writer(path.c_str(), "binary", &binary, RI_NULL);
    start = static_cast<long>(writer.Position());
    calls(writer);
  }
  std::string all = ReadFile(path);
  // Cuts at the position noted before the calls and drops the last byte, the final newline: of 60
  // bytes with start 44, bytes 44 to 58 remain.
  return all.substr(static_cast<size_t>(start), all.size() - static_cast<size_t>(start) - 1);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  unsigned value;
  while (in >> std::hex >> value) bytes += static_cast<char>(value);
  return bytes;
}

std::string Legible(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += '\n';
    } else {
      out += '<';
      out += digits[c >> 4];
      out += digits[c & 15];
      out += '>';
    }
  }
  return out;
}

}  // namespace test
}  // namespace quastor
