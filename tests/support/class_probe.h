// A parameter list that shows the vertex, varying and uniform counts a
// primitive hands to the geometric list writer.
#ifndef QUASTOR_TESTS_SUPPORT_CLASS_PROBE_H
#define QUASTOR_TESTS_SUPPORT_CLASS_PROBE_H

#include <string>

#include "ri/ri.h"

namespace quastor {
namespace test {

// Four float parameters declared inline, one per storage class. The number
// of values written for each is the count of its class: the vertex values
// count up from 0, the varying ones from 1000, the uniform ones from 2000,
// and the constant one is 3000, so each value tells its class.
class ClassProbe {
 public:
  static constexpr int capacity = 128;
  static constexpr RtInt n = 4;

  ClassProbe() {
    for (int i = 0; i < capacity; ++i) {
      vertexValues[i] = static_cast<RtFloat>(i);
      varyingValues[i] = static_cast<RtFloat>(1000 + i);
      uniformValues[i] = static_cast<RtFloat>(2000 + i);
    }
  }
  ClassProbe(const ClassProbe&) = delete;
  ClassProbe& operator=(const ClassProbe&) = delete;

  // What the geometric list writer writes for the probe with these counts,
  // final newline included.
  static std::string Expected(int vertex, int varying, int uniform) {
    return " \"vertex float a\" " + Run(0, vertex) + " \"varying float b\" " + Run(1000, varying) +
           " \"uniform float c\" " + Run(2000, uniform) + " \"constant float d\" [3000]\n";
  }

  RtToken tokens[n] = {"vertex float a", "varying float b", "uniform float c", "constant float d"};
  RtFloat vertexValues[capacity];
  RtFloat varyingValues[capacity];
  RtFloat uniformValues[capacity];
  RtFloat constantValue = 3000;
  RtPointer values[n] = {vertexValues, varyingValues, uniformValues, &constantValue};

 private:
  // "[first first+1 ...]" with count numbers; "[]" for none.
  static std::string Run(int first, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += " ";
      text += std::to_string(first + i);
    }
    return text + "]";
  }
};

}  // namespace test
}  // namespace quastor

#endif  // QUASTOR_TESTS_SUPPORT_CLASS_PROBE_H
