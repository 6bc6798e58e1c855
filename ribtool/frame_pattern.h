// The file names "quastor-rib split" writes: a pattern with one integer
// conversion, filled in with each frame's number. The pattern comes from
// the command line, so it is read here and never handed to printf.
#ifndef QUASTOR_RIBTOOL_FRAME_PATTERN_H
#define QUASTOR_RIBTOOL_FRAME_PATTERN_H

#include <string>

namespace quastor {

class FramePattern {
 public:
  // Reads pattern: text, "%%" for a percent sign, and exactly one
  // conversion "%" [flags "0", "-", "+", " "] [width up to 4096] "d" or "i".
  // False, with *problem saying why, for any other pattern.
  bool Parse(const std::string& pattern, std::string* problem);
  // The name of frame: the number formatted as printf would format it.
  std::string Name(long frame) const;

 private:
  std::string before_, after_;
  bool left_ = false, zeros_ = false, plus_ = false, space_ = false;
  size_t width_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_FRAME_PATTERN_H
