/*
 * Compares two raw requests value by value and describes the first place where they part.
 * SameRequest checks the names, then the argument counts, then walks the arguments in pairs, and
 * it returns at the first mismatch. A single value and an array go through the same steps because
 * Count, Number and Show read both from the same lists, so 1 and [1] come out equal. The kind
 * decides which list holds the values, so the helpers branch on it before they index.
 */
#include "ribtool/request_compare.h"

#include <algorithm>  // max
#include <cmath>      // fabs
#include <cstdio>     // snprintf
#include <cstring>    // strcmp

namespace quastor {
namespace {

using Kind = RibValue::Kind;

bool IsNumeric(Kind kind) {
  return kind == Kind::Integer || kind == Kind::Float || kind == Kind::IntegerArray ||
         kind == Kind::FloatArray;
}

bool IsInteger(Kind kind) { return kind == Kind::Integer || kind == Kind::IntegerArray; }

size_t Count(const RibValue& v) {
  if (!IsNumeric(v.kind)) return v.strings.size();
  return IsInteger(v.kind) ? v.ints.size() : v.floats.size();
}

// A double holds every 32-bit integer and every float exactly, so an integer and a float can be
// compared here without rounding either of them first.
double Number(const RibValue& v, size_t i) {
  return IsInteger(v.kind) ? static_cast<double>(v.ints[i]) : static_cast<double>(v.floats[i]);
}

// A number as the stream could have given it: enough digits to tell any two
// floats apart.
std::string Show(const RibValue& v, size_t i) {
  if (!IsNumeric(v.kind)) return "\"" + std::string(v.strings[i]) + "\"";
  char text[32];
  if (IsInteger(v.kind)) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v.ints[i]));
  } else {
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v.floats[i]));
  }
  return text;
}

// Takes a zero-based index and prints it from one: index 1 after the string "Kd" gives argument 2
// ("Kd").
std::string Describe(const RawRequest& a, size_t argument) {
  std::string where = "argument " + std::to_string(argument + 1);
  // A value after a string is taken to be a parameter's: name it.
  if (argument > 0 && a.arguments[argument - 1].kind == Kind::String &&
      a.arguments[argument].kind != Kind::String) {
    where += " (\"" + std::string(a.arguments[argument - 1].strings[0]) + "\")";
  }
  return where;
}

const char* KindName(Kind kind) {
  return IsNumeric(kind) ? "numbers" : "strings";
}

}  // namespace

bool NumbersMatch(double a, double b, double tolerance) {
  // Equal infinities match here; below, their difference would be NaN and the test would fail.
  if (a == b) return true;
  // With tolerance 0.01, 100 matches 101, as 1 is at most 1.01. Zero against any other finite
  // number needs a tolerance of 1 or more.
  return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

bool SameRequest(const RawRequest& a, const RawRequest& b, double tolerance,
                 std::string* difference) {
  // Returns false so that a mismatch can be described and returned in one statement; a null
  // difference drops the text.
  auto differ = [&](const std::string& text) {
    if (difference != nullptr) *difference = text;
    return false;
  };
  if (a.name != b.name) return differ("a different request");
  if (a.arguments.size() != b.arguments.size()) {
    return differ(std::to_string(a.arguments.size()) + " arguments against " +
                  std::to_string(b.arguments.size()));
  }
  for (size_t k = 0; k < a.arguments.size(); ++k) {
    const RibValue& x = a.arguments[k];
    const RibValue& y = b.arguments[k];
    const size_t count = Count(x);
    // An empty array is read as integers: it matches an empty array of any kind.
    if (count == 0 && Count(y) == 0) continue;
    if (IsNumeric(x.kind) != IsNumeric(y.kind)) {
      return differ(Describe(a, k) + ": " + KindName(x.kind) + " against " + KindName(y.kind));
    }
    if (count != Count(y)) {
      return differ(Describe(a, k) + ": " + std::to_string(count) + " values against " +
                    std::to_string(Count(y)));
    }
    for (size_t i = 0; i < count; ++i) {
      // The kinds agree and the counts are equal by now, so i is in range for both arguments.
      const bool same = IsNumeric(x.kind) ? NumbersMatch(Number(x, i), Number(y, i), tolerance)
                                          : std::strcmp(x.strings[i], y.strings[i]) == 0;
      if (same) continue;
      std::string where = Describe(a, k);
      if (count > 1) where += " value " + std::to_string(i + 1);
      return differ(where + ": " + Show(x, i) + " against " + Show(y, i));
    }
  }
  return true;
}

}  // namespace quastor
