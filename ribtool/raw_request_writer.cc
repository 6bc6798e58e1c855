#include "ribtool/raw_request_writer.h"

#include <cmath>    // floor
#include <cstdio>   // snprintf
#include <cstdlib>  // strtof
#include <cstring>  // strpbrk
#include <vector>

#include "symtab/declarations.h"  // typeInteger, typeString, ValuesPerElement

namespace quastor {
namespace {

enum class ArrayType { asGiven, floats, integers };

// What the token before an array declares its values to be, by the
// declarations the writer writes with.
ArrayType DeclaredArrayType(RibWriter& writer, const RibValue* before) {
  if (before == nullptr || before->kind != RibValue::Kind::String) return ArrayType::asGiven;
  const Declaration* declaration =
      writer.FindDeclaration(const_cast<RtToken>(before->strings[0]));
  if (declaration == nullptr || ValuesPerElement(declaration->type) == 0) {
    return ArrayType::asGiven;
  }
  if (declaration->type == typeInteger) return ArrayType::integers;
  if (declaration->type == typeString) return ArrayType::asGiven;
  return ArrayType::floats;
}

template <typename Floats>
bool AllWhole(const Floats& values) {
  for (RtFloat value : values) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f) || std::floor(value) != value) {
      return false;
    }
  }
  return true;
}

// Whether the text "%g" gives each value reads back as an integer: no
// decimal point, exponent or letter in it (1.0000011 is written "1").
bool TextReadsAsIntegers(const RibSpan<RtFloat>& values) {
  for (RtFloat value : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c != '-' && (*c < '0' || *c > '9')) return false;
    }
  }
  return !values.empty();
}

// The values as they read back from the text "%g" gives them.
std::vector<RtFloat> AsRead(const RibSpan<RtFloat>& values) {
  std::vector<RtFloat> read;
  read.reserve(values.size());
  for (RtFloat value : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    read.push_back(std::strtof(text, nullptr));
  }
  return read;
}

// A float as text that reads back as a float: "%g", with ".0" after a
// whole number that would otherwise read back as an integer.
void WriteFloatText(RibWriter& writer, RtFloat value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  writer.WriteText(text);
  if (std::strpbrk(text, ".einINa") == nullptr) writer.WriteText(".0");
}

void WriteFloatValue(RibWriter& writer, RtFloat value) {
  if (writer.binaryEncoding) {
    writer.WriteFloat(value);
  } else {
    WriteFloatText(writer, value);
  }
}

void WriteValue(RibWriter& writer, const RibValue& value, const RibValue* before) {
  switch (value.kind) {
    case RibValue::Kind::Integer:
      writer.WriteFormatted("%d", value.ints[0]);
      break;
    case RibValue::Kind::Float:
      WriteFloatValue(writer, value.floats[0]);
      break;
    case RibValue::Kind::String:
      writer.WriteQuoted(value.strings[0]);
      break;
    case RibValue::Kind::IntegerArray:
      if (DeclaredArrayType(writer, before) == ArrayType::floats) {
        std::vector<RtFloat> floats(value.ints.begin(), value.ints.end());
        writer.WriteFloatArray(floats.data(), static_cast<RtInt>(floats.size()));
      } else {
        writer.WriteIntArray(value.ints.data(), static_cast<RtInt>(value.ints.size()));
      }
      break;
    case RibValue::Kind::FloatArray: {
      const ArrayType type = DeclaredArrayType(writer, before);
      const bool text = !writer.binaryEncoding;
      if (type == ArrayType::integers && AllWhole(value.floats)) {
        std::vector<RtInt> ints(value.floats.begin(), value.floats.end());
        writer.WriteIntArray(ints.data(), static_cast<RtInt>(ints.size()));
      } else if (type == ArrayType::integers && text && AllWhole(AsRead(value.floats))) {
        // As text they would read back as whole numbers, which a conversion
        // of the output writes as integers: so they are written as those.
        const std::vector<RtFloat> read = AsRead(value.floats);
        std::vector<RtInt> ints(read.begin(), read.end());
        writer.WriteIntArray(ints.data(), static_cast<RtInt>(ints.size()));
      } else if (type == ArrayType::asGiven && text && TextReadsAsIntegers(value.floats)) {
        // Their text alone would read back as an integer array: each value
        // is written with a point, so that the array stays a float array.
        writer.WriteText("[");
        for (size_t i = 0; i < value.floats.size(); ++i) {
          if (i > 0) writer.WriteText(" ");
          WriteFloatText(writer, value.floats[i]);
        }
        writer.WriteText("]");
      } else {
        writer.WriteFloatArray(value.floats.data(), static_cast<RtInt>(value.floats.size()));
      }
      break;
    }
    case RibValue::Kind::StringArray:
      // As in a parameter list: single spaces between, none after the last.
      writer.WriteText("[");
      for (size_t i = 0; i < value.strings.size(); ++i) {
        if (i > 0) writer.WriteText(" ");
        writer.WriteQuoted(value.strings[i]);
      }
      writer.WriteText("]");
      break;
  }
}

}  // namespace

void WriteRawRequest(RibWriter& writer, const RawRequest& request) {
  writer.WriteText(request.name.c_str());
  const RibValue* before = nullptr;
  RibValue previous{};
  for (const RibValue& value : request.arguments) {
    writer.WriteText(" ");
    WriteValue(writer, value, before);
    previous = value;
    before = &previous;
  }
  writer.WriteText("\n");
}

}  // namespace quastor
