// Test helpers: run calls against a context writing to a fresh temporary
// file and return every byte it wrote.
#ifndef QUASTOR_TESTS_SUPPORT_RIB_CAPTURE_H
#define QUASTOR_TESTS_SUPPORT_RIB_CAPTURE_H

#include <functional>
#include <string>

#include "rib/rib_writer.h"

namespace quastor {
namespace test {

// The two lines every context begins with.
extern const char ribHeader[];

enum class Encoding { ascii, binary };

// A fresh path in a private temporary directory; the directory is removed
// when the process ends.
std::string TemporaryPath(const std::string& name);

std::string ReadFile(const std::string& path);

// RiBegin on a temporary file (binary through the "rib" option), the calls,
// RiEnd; returns the file's contents. Leaves the "rib" option at ASCII.
std::string CaptureRib(const std::function<void()>& calls, Encoding encoding = Encoding::ascii);

// The same with a RibWriter of its own, for the operations the binding does
// not reach; returns only what the calls wrote (no header, no final newline).
std::string CaptureWriter(const std::function<void(RibWriter&)>& calls,
                          Encoding encoding = Encoding::ascii);

// Bytes as spaced upper-case hex ("A4 3F 80 00 00"), printable text as is:
// binary floats inside text compare legibly. Bytes from 0x20 to 0x7E stay
// characters, a newline stays a newline, every other byte becomes "<XX>".
std::string Legible(const std::string& bytes);

// Hex of every byte, spaced: "A4 3F 80 00 00".
std::string Hex(const std::string& bytes);

// The bytes that spaced hex text stands for: FromHex("A4 3F") is "\xA4\x3F".
std::string FromHex(const std::string& hex);

}  // namespace test
}  // namespace quastor

#endif  // QUASTOR_TESTS_SUPPORT_RIB_CAPTURE_H
