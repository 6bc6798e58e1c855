/*
 * Parses RIB text, with its binary floats and arrays, into statements that tests can inspect. One
 * reader moves a cursor over the bytes, picks a branch by the first byte of each token, and adds
 * each value to the open array or to the last statement. Faults are returned as text: the first
 * one is kept with its offset and ends the loop, leaving what was read before it. Further
 * functions pair tokens with arrays, collect strings or print a short form.
 */
#include "tests/support/rib_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS: the keywords

namespace quastor {
namespace test {
namespace {

// Every request the library writes and reads: the table of operations'
// requests, and "version".
#define QUASTOR_KEYWORD_none(request)
#define QUASTOR_KEYWORD_plain(request) request,
#define QUASTOR_KEYWORD_list(request) request,
#define QUASTOR_KEYWORD_quadric(request) request,
#define QUASTOR_KEYWORD_own(request) request,
// The replay column picks one of the macros above: none drops the operation, the others yield its
// request and a comma, so "version" can follow directly.
#define QUASTOR_KEYWORD(Result, Name, request, binding, replay, ...) QUASTOR_KEYWORD_##replay(request)
#define QUASTOR_VARARGS_KEYWORD(Result, Name, VName, request, binding, replay, ...) \
  QUASTOR_KEYWORD_##replay(request)
const char* const keywords[] = {
    QUASTOR_RI_OPERATIONS(QUASTOR_KEYWORD, QUASTOR_KEYWORD, QUASTOR_VARARGS_KEYWORD) "version"};
#undef QUASTOR_VARARGS_KEYWORD
#undef QUASTOR_KEYWORD
#undef QUASTOR_KEYWORD_own
#undef QUASTOR_KEYWORD_quadric
#undef QUASTOR_KEYWORD_list
#undef QUASTOR_KEYWORD_plain
#undef QUASTOR_KEYWORD_none

bool IsWordStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordPart(unsigned char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '_'; }
bool IsNumberPart(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  RibFile Read() {
    RibFile file;
    bool inArray = false;
    RibValue array;
    array.kind = RibValue::Kind::array;
    while (file.error.empty()) {
      SkipSpace();
      if (at_ >= bytes_.size()) break;
      size_t start = at_;
      unsigned char c = Byte();
      if (c == '#') {
        size_t end = bytes_.find('\n', at_);
        if (end == std::string::npos) end = bytes_.size();
        file.comments.push_back(bytes_.substr(at_ + 1, end - at_ - 1));
        at_ = end;
        continue;
      }
      // A non-finite number can start like a word, so it is ruled out before a keyword is read.
      if (IsWordStart(c) && !StartsNonFinite()) {
        while (at_ < bytes_.size() && IsWordPart(Byte())) ++at_;
        std::string word = bytes_.substr(start, at_ - start);
        if (inArray) {
          Fault(&file, start, "keyword \"" + word + "\" inside an array");
        } else if (!IsRibKeyword(word)) {
          Fault(&file, start, "unknown keyword \"" + word + "\"");
        } else {
          file.statements.push_back(RibStatement{word, {}});
        }
        continue;
      }
      if (c == ']') {
        ++at_;
        if (!inArray) {
          Fault(&file, start, "\"]\" outside an array");
        } else {
          inArray = false;
          // Add copies the array, so its elements can then be cleared for the next one.
          Add(&file, start, array);
          array.elements.clear();
        }
        continue;
      }
      if (c == '[') {
        ++at_;
        if (inArray) Fault(&file, start, "\"[\" inside an array");
        inArray = true;
        continue;
      }
      RibValue value;
      std::string fault;
      if (c == '"') {
        fault = ReadString(&value);
      } else if (c == 0xA4) {
        fault = ReadBinaryFloat(&value);
      } else if (c >= 0xC8 && c <= 0xCB) {
        fault = ReadBinaryArray(&value);
      } else if (IsNumberPart(c) || StartsNonFinite()) {
        fault = ReadNumber(&value);
      } else {
        char text[32];
        std::snprintf(text, sizeof text, "unexpected byte 0x%02X", c);
        fault = text;
      }
      if (!fault.empty()) {
        Fault(&file, start, fault);
      } else if (inArray) {
        // Comparing with the first element is enough, as each one accepted matched it. Text and
        // binary numbers share a kind and may mix.
        if (value.kind == RibValue::Kind::array) {
          Fault(&file, start, "binary array inside an array");
        } else if (!array.elements.empty() && array.elements[0].kind != value.kind) {
          Fault(&file, start, "array mixes strings and numbers");
        } else {
          array.elements.push_back(value);
        }
      } else {
        Add(&file, start, value);
      }
    }
    if (inArray && file.error.empty()) Fault(&file, at_, "unterminated array");
    return file;
  }

 private:
  // No bounds check: callers make sure that at_ + offset lies within the bytes.
  unsigned char Byte(size_t offset = 0) const {
    return static_cast<unsigned char>(bytes_[at_ + offset]);
  }
  size_t Left() const { return bytes_.size() - at_; }

  void SkipSpace() {
    // strchr also finds the terminating zero of its list, so a zero byte is excluded by hand; it
    // is then reported as unexpected instead of skipped.
    while (at_ < bytes_.size() && std::strchr(" \t\r\n", bytes_[at_]) != nullptr &&
           bytes_[at_] != '\0') {
      ++at_;
    }
  }

  // "inf", "nan", as %g prints them: they are numbers, not keywords.
  bool StartsNonFinite() const {
    size_t p = at_;
    if (p < bytes_.size() && bytes_[p] == '-') ++p;
    for (const char* word : {"inf", "nan"}) {
      size_t length = std::strlen(word);
      // The word must end here: "inf" and "-nan" are numbers, while "info" goes on to the keyword
      // check.
      if (bytes_.compare(p, length, word) == 0 &&
          (p + length == bytes_.size() ||
           !IsWordPart(static_cast<unsigned char>(bytes_[p + length])))) {
        return true;
      }
    }
    return false;
  }

  static void Fault(RibFile* file, size_t offset, const std::string& what) {
    if (file->error.empty()) file->error = "offset " + std::to_string(offset) + ": " + what;
  }

  static void Add(RibFile* file, size_t offset, const RibValue& value) {
    if (file->statements.empty()) {
      Fault(file, offset, "argument before any keyword");
    } else {
      file->statements.back().arguments.push_back(value);
    }
  }

  // Decodes escapes into value->text and returns the fault, empty on success, as the other Read
  // functions below do. On success the cursor ends after the closing quote.
  std::string ReadString(RibValue* value) {
    value->kind = RibValue::Kind::string;
    ++at_;
    while (at_ < bytes_.size()) {
      char c = bytes_[at_++];
      if (c == '"') return "";
      if (c == '\n') return "raw newline inside a string";
      if (c != '\\') {
        value->text += c;
        continue;
      }
      if (at_ >= bytes_.size()) break;
      char escaped = bytes_[at_++];
      if (escaped == 'n') {
        value->text += '\n';
      } else if (escaped == '\\' || escaped == '"') {
        value->text += escaped;
      } else {
        return std::string("unknown escape \\") + escaped;
      }
    }
    return "unterminated string";
  }

  // Builds the bits from four bytes, highest first, then copies them into a float: 3F 80 00 00 is
  // 0x3F800000, which is 1. Callers check that the four bytes are there.
  double Float(size_t offset) const {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits = bits << 8 | Byte(offset + i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<double>(value);
  }

  std::string ReadBinaryFloat(RibValue* value) {
    if (Left() < 5) return "binary float cut short";
    value->number = Float(1);
    value->binary = true;
    at_ += 5;
    return "";
  }

  std::string ReadBinaryArray(RibValue* array) {
    // The marker gives the width of the count: C8 means one byte, CB four. With C9 01 02 the count
    // is 1 * 256 + 2 = 258.
    size_t countBytes = Byte() - 0xC8u + 1;
    if (Left() < 1 + countBytes) return "binary array count cut short";
    size_t count = 0;
    for (size_t i = 0; i < countBytes; ++i) count = count << 8 | Byte(1 + i);
    at_ += 1 + countBytes;
    // Dividing the bytes left avoids overflow in 4 * count, and the check comes before any element
    // is stored: 11 bytes hold two floats, so a count of 3 fails.
    if (Left() / 4 < count) return "binary array cut short";
    array->kind = RibValue::Kind::array;
    array->binary = true;
    for (size_t i = 0; i < count; ++i) {
      RibValue element;
      element.number = Float(4 * i);
      element.binary = true;
      array->elements.push_back(element);
    }
    at_ += 4 * count;
    return "";
  }

  std::string ReadNumber(RibValue* value) {
    size_t start = at_;
    if (StartsNonFinite()) {
      if (Byte() == '-') ++at_;
      at_ += 3;
    } else {
      while (at_ < bytes_.size() && IsNumberPart(Byte())) ++at_;
    }
    value->text = bytes_.substr(start, at_ - start);
    char* end;
    value->number = std::strtod(value->text.c_str(), &end);
    // strtod has to use up the whole run, so "1-2" and "1e" are malformed; "12abc" passes here as
    // 12 and fails the next check.
    if (*end != '\0' || value->text.empty()) return "malformed number \"" + value->text + "\"";
    if (at_ < bytes_.size() && IsWordPart(Byte())) return "number runs into a word";
    return "";
  }

  // A reference, so the string must outlive the Reader. at_ is the next unread byte.
  const std::string& bytes_;
  size_t at_ = 0;
};

// Shortens numbers with %g and arrays of numbers to their count, with a b before what came in
// binary: three binary floats give b[3], an empty text array [0]. Arrays of strings are written
// out in full.
void AppendValue(const RibValue& value, std::string* out) {
  char number[32];
  switch (value.kind) {
    case RibValue::Kind::string:
      *out += '"';
      for (char c : value.text) {
        // Newlines are escaped too, so each statement stays on one line of the summary.
        if (c == '\n') {
          *out += "\\n";
        } else {
          if (c == '"' || c == '\\') *out += '\\';
          *out += c;
        }
      }
      *out += '"';
      break;
    case RibValue::Kind::number:
      std::snprintf(number, sizeof number, "%s%g", value.binary ? "b" : "", value.number);
      *out += number;
      break;
    case RibValue::Kind::array:
      if (value.binary) *out += 'b';
      *out += '[';
      if (!value.elements.empty() && value.elements[0].kind == RibValue::Kind::string) {
        for (size_t i = 0; i < value.elements.size(); ++i) {
          if (i > 0) *out += ' ';
          AppendValue(value.elements[i], out);
        }
      } else {
        *out += std::to_string(value.elements.size());
      }
      *out += ']';
      break;
  }
}

}  // namespace

RibFile ReadRib(const std::string& bytes) { return Reader(bytes).Read(); }

bool IsRibKeyword(const std::string& word) {
  return std::find_if(std::begin(keywords), std::end(keywords),
                      [&](const char* keyword) { return word == keyword; }) != std::end(keywords);
}

// Pairs each string from index first on with the array right after it, if there is one: in "a" "b"
// [1], a gets null and b the array. A number or an array where a token is due returns false,
// leaving the pairs found so far. The values point into the statement, which must outlive them
// unchanged.
bool ReadParameters(const RibStatement& statement, size_t first,
                    std::vector<RibParameter>* parameters) {
  parameters->clear();
  const std::vector<RibValue>& arguments = statement.arguments;
  for (size_t i = first; i < arguments.size(); ++i) {
    if (arguments[i].kind != RibValue::Kind::string) return false;
    RibParameter parameter{arguments[i].text, nullptr};
    if (i + 1 < arguments.size() && arguments[i + 1].kind == RibValue::Kind::array) {
      parameter.values = &arguments[++i];
    }
    parameters->push_back(parameter);
  }
  return true;
}

// Takes strings in written order, including those inside arrays; one level is enough because the
// reader rejects nested arrays.
std::vector<std::string> Strings(const RibStatement& statement) {
  std::vector<std::string> strings;
  for (const RibValue& argument : statement.arguments) {
    if (argument.kind == RibValue::Kind::string) strings.push_back(argument.text);
    for (const RibValue& element : argument.elements) {
      if (element.kind == RibValue::Kind::string) strings.push_back(element.text);
    }
  }
  return strings;
}

// Leaves out the comments and the error. Pattern "tex" [0.5 1 0] becomes Pattern "tex" [3].
std::string Summary(const RibFile& file) {
  std::string out;
  for (const RibStatement& statement : file.statements) {
    out += statement.keyword;
    for (const RibValue& argument : statement.arguments) {
      out += ' ';
      AppendValue(argument, &out);
    }
    out += '\n';
  }
  return out;
}

}  // namespace test
}  // namespace quastor
