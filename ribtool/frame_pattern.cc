/*
 * Splits a file-name pattern around its one integer conversion, then builds each frame's name by
 * formatting the number by hand. Parse keeps the text on either side of the conversion, the flags
 * and the width; Name only reads them, so a Parse that returned true has to come first.
 */
#include "ribtool/frame_pattern.h"

namespace quastor {

bool FramePattern::Parse(const std::string& pattern, std::string* problem) {
  before_.clear();
  after_.clear();
  left_ = zeros_ = plus_ = space_ = false;
  width_ = 0;
  int conversions = 0;
  // Literal text goes to before_ until the conversion has been read, and to after_ from then on.
  std::string* text = &before_;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *text += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      *text += '%';
      ++i;
      continue;
    }
    size_t k = i + 1;
    for (; k < pattern.size(); ++k) {
      const char flag = pattern[k];
      if (flag == '-') {
        left_ = true;
      } else if (flag == '0') {
        zeros_ = true;
      } else if (flag == '+') {
        plus_ = true;
      } else if (flag == ' ') {
        space_ = true;
      } else {
        break;
      }
    }
    size_t width = 0;
    for (; k < pattern.size() && pattern[k] >= '0' && pattern[k] <= '9'; ++k) {
      width = width * 10 + static_cast<size_t>(pattern[k] - '0');
      // Testing after each digit keeps a long digit string from overflowing: width never passes
      // 4096 * 10 + 9.
      if (width > 4096) {
        *problem = "the width of its conversion is more than 4096";
        return false;
      }
    }
    if (k == pattern.size() || (pattern[k] != 'd' && pattern[k] != 'i')) {
      *problem = "it holds a conversion other than %d";
      return false;
    }
    if (++conversions > 1) {
      *problem = "it holds more than one conversion";
      return false;
    }
    width_ = width;
    text = &after_;
    i = k;
  }
  if (conversions == 0) {
    *problem = "it holds no %d for the frame number";
    return false;
  }
  return true;
}

std::string FramePattern::Name(long frame) const {
  std::string digits;
  // Negating as unsigned is defined even for the most negative long, where -frame would overflow.
  unsigned long magnitude = frame < 0 ? 0ul - static_cast<unsigned long>(frame)
                                      : static_cast<unsigned long>(frame);
  // The body runs once even for 0, which gives "0" and not an empty string.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const std::string sign = frame < 0 ? "-" : plus_ ? "+" : space_ ? " " : "";
  std::string number;
  const size_t length = sign.size() + digits.size();
  const size_t padding = width_ > length ? width_ - length : 0;
  // As in printf, '-' overrides '0'. Frame -7 in width 5 gives "-7   " with '-', "-0007" with '0'
  // alone and "   -7" with neither.
  if (left_) {
    number = sign + digits + std::string(padding, ' ');
  } else if (zeros_) {
    number = sign + std::string(padding, '0') + digits;
  } else {
    number = std::string(padding, ' ') + sign + digits;
  }
  return before_ + number + after_;
}

}  // namespace quastor
