#include "ribtool/raw_request_writer.h"

#include <cmath>   // floor
#include <cstdio>   // snprintf
#include <cstdlib>  // strtof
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
      writer.FindDeclaration(const_cast<RtToken>(before->strings[0].c_str()));
  if (declaration == nullptr || ValuesPerElement(declaration->type) == 0) {
    return ArrayType::asGiven;
  }
  if (declaration->type == typeInteger) return ArrayType::integers;
  if (declaration->type == typeString) return ArrayType::asGiven;
  return ArrayType::floats;
}

bool AllWhole(const std::vector<RtFloat>& values) {
  for (RtFloat value : values) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f) || std::floor(value) != value) {
      return false;
    }
  }
  return true;
}

// Whether the values, as the text "%g" gives, would all read back as
// integers: no text of them has a decimal point, an exponent or a letter
// (a value such as 1.0000011 is written "1").
bool ReadAsIntegers(const std::vector<RtFloat>& values) {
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
std::vector<RtFloat> AsRead(const std::vector<RtFloat>& values) {
  std::vector<RtFloat> read;
  read.reserve(values.size());
  for (RtFloat value : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    read.push_back(std::strtof(text, nullptr));
  }
  return read;
}

// A float array as text that reads back as floats: when every value would
// read as an integer, the first is written with a decimal point, so that
// converting the output again gives the same bytes.
void WriteTextFloats(RibWriter& writer, const std::vector<RtFloat>& values) {
  if (!ReadAsIntegers(values)) {
    writer.WriteFloatArray(values.data(), static_cast<RtInt>(values.size()));
    return;
  }
  writer.WriteFormatted("[%g.0", static_cast<double>(values[0]));
  for (size_t i = 1; i < values.size(); ++i) {
    writer.WriteFormatted(" %g", static_cast<double>(values[i]));
  }
  writer.WriteText("]");
}

void WriteFloatValue(RibWriter& writer, RtFloat value) {
  if (writer.binaryEncoding) {
    writer.WriteFloat(value);
  } else {
    writer.WriteFormatted("%g", static_cast<double>(value));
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
      writer.WriteQuoted(value.strings[0].c_str());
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
        // As text they would read back as whole numbers, which a
        // conversion of the output writes as integers: so they are now.
        const std::vector<RtFloat> read = AsRead(value.floats);
        std::vector<RtInt> ints(read.begin(), read.end());
        writer.WriteIntArray(ints.data(), static_cast<RtInt>(ints.size()));
      } else if (type == ArrayType::asGiven && text) {
        WriteTextFloats(writer, value.floats);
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
        writer.WriteQuoted(value.strings[i].c_str());
      }
      writer.WriteText("]");
      break;
  }
}

}  // namespace

void WriteRawRequest(RibWriter& writer, const RawRequest& request) {
  writer.WriteText(request.name.c_str());
  const RibValue* before = nullptr;
  for (const RibValue& value : request.arguments) {
    writer.WriteText(" ");
    WriteValue(writer, value, before);
    before = &value;
  }
  writer.WriteText("\n");
}

}  // namespace quastor
