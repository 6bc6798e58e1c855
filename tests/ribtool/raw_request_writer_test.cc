#include "ribtool/raw_request_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::Encoding;
using test::Legible;

// A value with storage of its own, made a RibValue when the request is
// written.
struct Value {
  RibValue::Kind kind;
  std::vector<RtInt> ints;
  std::vector<RtFloat> floats;
  std::vector<std::string> strings;
};
struct Request {
  std::string name;
  std::vector<Value> arguments;
};

Value Int(RtInt value) { return {RibValue::Kind::Integer, {value}, {}, {}}; }
Value Float(RtFloat value) { return {RibValue::Kind::Float, {}, {value}, {}}; }
Value Str(const char* value) { return {RibValue::Kind::String, {}, {}, {value}}; }
Value Ints(std::vector<RtInt> values) { return {RibValue::Kind::IntegerArray, values, {}, {}}; }
Value Floats(std::vector<RtFloat> values) { return {RibValue::Kind::FloatArray, {}, values, {}}; }
Value Strs(std::vector<std::string> values) {
  return {RibValue::Kind::StringArray, {}, {}, values};
}

void WriteRaw(RibWriter& writer, const Request& request) {
  std::vector<std::vector<RtString>> strings;
  for (const Value& v : request.arguments) {
    strings.emplace_back();
    for (const std::string& s : v.strings) strings.back().push_back(const_cast<RtString>(s.c_str()));
  }
  std::vector<RibValue> values;
  for (size_t i = 0; i < request.arguments.size(); ++i) {
    const Value& v = request.arguments[i];
    values.push_back({v.kind,
                      {v.ints.data(), v.ints.size()},
                      {v.floats.data(), v.floats.size()},
                      {strings[i].data(), strings[i].size()}});
  }
  WriteRawRequest(writer, RawRequest{request.name, RibValueList(values)});
}

// Each request as one statement in both encodings: values as the writer's
// parameter lists write them, arrays after a declared token typed by it.
TEST(WriteRawRequest, EveryKindOfValueInBothEncodings) {
  struct Case {
    Request request;
    const char* ascii;
    const char* binary;  // Legible
  };
  const Case cases[] = {
      {{"Bxdf", {Str("diffuse"), Str("d"), Str("float Kd"), Ints({1})}},
       "Bxdf \"diffuse\" \"d\" \"float Kd\" [1]\n",
       "Bxdf \"diffuse\" \"d\" \"float Kd\" <C8><01>?<80><00><00>\n"},
      {{"Pattern", {Str("tex"), Str("color c"), Floats({0.5f, 1, 0})}},
       "Pattern \"tex\" \"color c\" [0.5 1 0]\n",
       "Pattern \"tex\" \"color c\" <C8><03>?<00><00><00>?<80><00><00><00><00><00><00>\n"},
      // Undeclared tokens leave the values as they came.
      {{"Pattern", {Str("count"), Ints({1, 2}), Str("scale"), Floats({2.5f})}},
       "Pattern \"count\" [1 2 ] \"scale\" [2.5]\n",
       "Pattern \"count\" [1 2 ] \"scale\" <C8><01>@ <00><00>\n"},
      // Whole floats after an integer token become integers; others stay.
      {{"Resource", {Str("int n"), Floats({2, 3}), Str("int m"), Floats({2.5f})}},
       "Resource \"int n\" [2 3 ] \"int m\" [2.5]\n",
       "Resource \"int n\" [2 3 ] \"int m\" <C8><01>@ <00><00>\n"},
      // In text, floats after an integer token that "%g" writes as whole
      // numbers are those integers; in binary they stay exact.
      {{"Resource", {Str("int n"), Floats({1.0000011f, -0.9999999f, 123456.5f, -1048576.5f})}},
       "Resource \"int n\" [1 -1 123456 -1048580 ]\n",
       "Resource \"int n\" <C8><04>?<80><00><09><BF><7F><FF><FE>G<F1> @<C9><80><00><04>\n"},
      // Floats that no declaration types and whose text reads as integers
      // keep a decimal point, so they read back as floats; from a million on
      // "%g" gives them an exponent.
      {{"Pattern",
        {Str("weights"), Floats({1, 0, -2}), Floats({-0.0f, 3}), Floats({1e6f}),
         Floats({1.0000011f, 0.5f})}},
       "Pattern \"weights\" [1.0 0.0 -2.0] [-0.0 3.0] [1e+06] [1 0.5]\n",
       "Pattern \"weights\" <C8><03>?<80><00><00><00><00><00><00><C0><00><00><00> "
       "<C8><02><80><00><00><00>@@<00><00> <C8><01>It$<00> <C8><02>?<80><00><09>?<00><00><00>\n"},
      {{"Pattern", {Floats({1.0000011f})}}, "Pattern [1.0]\n", "Pattern <C8><01>?<80><00><09>\n"},
      {{"Resource", {Str("name"), Int(7), Float(-1.5f), Int(-2147483647 - 1)}},
       "Resource \"name\" 7 -1.5 -2147483648\n",
       "Resource \"name\" 7 <A4><BF><C0><00><00> -2147483648\n"},
      {{"Integrator", {Str("string names"), Strs({"a", "b c"}), Str("float e"), Floats({})}},
       "Integrator \"string names\" [\"a\" \"b c\"] \"float e\" []\n",
       "Integrator \"string names\" [\"a\" \"b c\"] \"float e\" <C8><00>\n"},
      {{"Camera", {Str("q\"b\\s\nn"), Ints({})}},
       "Camera \"q\\\"b\\\\s\\nn\" []\n",
       "Camera \"q\\\"b\\\\s\\nn\" []\n"},
      {{"WorldBegin2", {}}, "WorldBegin2\n", "WorldBegin2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ascii);
    EXPECT_EQ(c.ascii,
              CaptureWriter([&](RibWriter& writer) { WriteRaw(writer, c.request); }));
    EXPECT_EQ(c.binary,
              Legible(CaptureWriter([&](RibWriter& writer) { WriteRaw(writer, c.request); },
                                    Encoding::binary)));
  }
}

// A token declared by Declare types the array after it like an inline one.
TEST(WriteRawRequest, DeclaredTokensTypeTheirArrays) {
  const Request request{"Light", {Str("raw_request_point"), Ints({1, 2, 3})}};
  EXPECT_EQ(
      "Declare \"raw_request_point\" \"uniform point\"\n"
      "Light \"raw_request_point\" [1 2 3]\n",
      CaptureWriter([&](RibWriter& writer) {
        writer.Declare("raw_request_point", "uniform point");
        WriteRaw(writer, request);
      }));
}

}  // namespace
}  // namespace quastor
