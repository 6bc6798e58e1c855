// Random sequences of writer calls with hostile strings and parameter lists
// built to match their declarations, in both encodings. The output is read
// back with the test RIB reader: every statement called is there with its
// keyword, every string comes back as passed, every parameter carries the
// values its declaration and the primitive's counts call for, the comment
// records come back line by line, and nothing else appears. Undeclared
// tokens must give exactly their message on standard error.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/stderr_capture.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"
#include "tests/support/rib_capture.h"
#include "tests/support/rib_reader.h"

namespace {

using quastor::RibWriter;
using quastor::test::RibFile;
using quastor::test::RibParameter;
using quastor::test::RibStatement;
using quastor::test::RibValue;

// Aborting, rather than returning an error, is what makes libFuzzer report a crash and keep the
// input. The message names the rule that failed.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// Mostly bytes that mean something in RIB, the rest anything but NUL.
std::string Hostile(FuzzedDataProvider& input, size_t maxLength = 12) {
  static const char special[] = {'"', '\\',   '\n',   '[',    ']',  '#',
                                 ' ', '\xA4', '\xC8', '\xCB', '\r', '\t'};
  std::string text;
  size_t length = input.ConsumeIntegralInRange<size_t>(0, maxLength);
  // Stops early once the input is spent, so the text can be shorter than the length drawn.
  for (size_t i = 0; i < length && input.remaining_bytes() > 0; ++i) {
    char c = input.ConsumeBool() ? input.PickValueInArray(special) : input.ConsumeIntegral<char>();
    // A NUL would end the C string handed to the writer, and the text read back could then not
    // equal the whole string kept here.
    if (c != '\0') text += c;
  }
  return text;
}

// The model's view of one declaration. storageClass indexes classWords and also the classCounts
// given to MakeParameters, so its codes must stay in step with both.
struct Declared {
  int storageClass;  // 1 to 4
  int type;          // a type code, or 0 for a type word not recognised (refused)
  int count;
};

// The empty entry fills index 0, so that a class code is its own index.
const char* const classWords[] = {"", "constant", "uniform", "varying", "vertex"};
struct TypeWord {
  const char* word;
  int type;
  int perElement;  // 0: written without values
};
const TypeWord typeWords[] = {{"float", 1, 1},   {"point", 2, 3},   {"color", 3, 3},
                              {"string", 4, 1},  {"integer", 5, 1}, {"int", 5, 1},
                              {"vector", 6, 3},  {"normal", 7, 3},  {"hpoint", 8, 4},
                              {"matrix", 9, 16}, {"mpoint", 16, 0}, {"bogus", 0, 0}};

// Numbers or strings in one element of the type, from the first entry with that code: 16 for a
// matrix, 1 for a string. Zero, for mpoint or an unknown code, makes the expected value count zero
// as well.
int PerElement(int type) {
  for (const TypeWord& t : typeWords) {
    if (t.type == type) return t.perElement;
  }
  return 0;
}

// Draws a declaration and its text together, so that the two agree by construction: class 3, color
// and count 2 give "varying color[2]", with one or two spaces after the class. The bogus type word
// can come out only when forInline is false.
Declared RandomDeclared(FuzzedDataProvider& input, std::string* text, bool forInline) {
  Declared d;
  d.storageClass = input.ConsumeIntegralInRange<int>(1, 4);
  TypeWord t = input.PickValueInArray(typeWords);
  // An inline type word must be one the inline grammar knows.
  if (forInline && t.type == 0) t = typeWords[0];
  d.type = t.type;
  // Small lengths, and for floats one that takes the binary array count
  // past a byte on a primitive.
  static const int lengths[] = {0, 1, 1, 1, 2, 3, 70};
  // Half the draws take the plain length 1. A varying float[70] on a sphere gives 70 * 4 = 280
  // values, more than the 255 a byte can count.
  d.count = input.ConsumeBool() ? 1 : input.PickValueInArray(lengths);
  // Without this a vertex matrix[70] on a volume of 3 by 3 by 3 would need 70 * 16 * 27 = 30240
  // values.
  if (d.count == 70 && d.type != quastor::typeFloat) d.count = 2;
  *text = classWords[d.storageClass];
  *text += input.ConsumeBool() ? " " : "  ";
  *text += t.word;
  // Length 1 is written either as "[1]" or not at all, and both must mean the same. Any other
  // length has to be written, or the text would declare 1.
  if (d.count != 1 || input.ConsumeBool()) *text += "[" + std::to_string(d.count) + "]";
  return d;
}

// The one vector that suits the type holds valueCount entries and the other two stay empty. The
// count is of single numbers or strings, not elements: one color counts as 3.
struct ExpectedParameter {
  std::string token;
  int type;
  size_t valueCount;
  std::vector<float> floats;
  std::vector<RtInt> ints;
  std::vector<std::string> strings;
};

struct ExpectedStatement {
  std::string keyword;
  std::vector<std::string> headStrings;  // the strings before the parameters
  // Counts numbers and arrays as well as strings, so it can exceed the size of headStrings. A
  // Sphere has four head arguments and no head string.
  size_t headArguments;                  // arguments before the parameters
  std::vector<ExpectedParameter> parameters;
};

// One parameter list, its storage, and what it must read back as.
struct ParameterList {
  std::vector<std::string> tokenText;
  // Points into tokenText, as values points into floats, ints and stringPointers, and those into
  // strings. None of these may grow once the pointers are taken, and a copy of the list would
  // still point into the original.
  std::vector<RtToken> tokens;
  std::vector<RtPointer> values;
  std::vector<std::vector<float>> floats;
  std::vector<std::vector<RtInt>> ints;
  std::vector<std::vector<std::string>> strings;
  std::vector<std::vector<RtString>> stringPointers;
  // Stays 0 for an undeclared token, whose value pointer is then taken from floats.
  std::vector<int> types;
  // Holds no entry for an undeclared token, so it can be shorter than tokens.
  std::vector<ExpectedParameter> expected;
  std::string errors;  // what standard error must receive
};

// All that one input produces: the declarations in force and what the output and standard error
// must hold. Call appends to it in the order the writer is called, and the final checks rely on
// that order.
struct Run {
  FuzzedDataProvider& input;
  bool binary;
  std::vector<std::pair<std::string, Declared>> declared;  // by this run, in order
  std::vector<ExpectedStatement> statements;
  std::vector<std::string> comments;
  std::string errors;
};

// Works in two passes: the first settles the text, type and values of each parameter, the second
// takes the pointers when nothing will move any more. classCounts gives the values each storage
// class takes on the primitive, indexed by class code: {1, 1, 1, 4, 4} for a sphere means one for
// constant and uniform, four for varying and vertex.
ParameterList MakeParameters(Run& run, const RtInt classCounts[5]) {
  FuzzedDataProvider& input = run.input;
  ParameterList list;
  size_t n = input.ConsumeIntegralInRange<size_t>(0, 4);
  list.tokenText.resize(n);
  list.floats.resize(n);
  list.ints.resize(n);
  list.strings.resize(n);
  list.stringPointers.resize(n);
  list.types.resize(n);
  for (size_t i = 0; i < n; ++i) {
    int kind = input.ConsumeIntegralInRange<int>(0, 5);
    Declared d{};
    bool known = true;
    // Kinds 0 to 2 reuse a name this run declared. While there is none they fall through to an
    // inline declaration, and kind 5 alone gives an undeclared token.
    if (kind <= 2 && !run.declared.empty()) {
      const auto& entry =
          run.declared[input.ConsumeIntegralInRange<size_t>(0, run.declared.size() - 1)];
      list.tokenText[i] = entry.first;
      d = entry.second;
    } else if (kind <= 4) {
      // Declared inline: the name starts with q, which begins no keyword.
      std::string prefix;
      d = RandomDeclared(input, &prefix, true);
      list.tokenText[i] = prefix + " q" + Hostile(input);
    } else {
      list.tokenText[i] = "zz" + Hostile(input);  // begins no keyword and no declared name
      known = false;
    }
    if (!known) {
      // The token is still passed to the writer. It gets a message here and no entry in expected,
      // so writing it out would fail the parameter count.
      list.errors += "libquastor error: undeclared parameter \"" + list.tokenText[i] + "\"\n";
      continue;
    }
    list.types[i] = d.type;
    ExpectedParameter expected;
    expected.token = list.tokenText[i];
    expected.type = d.type;
    // For example a vertex color[2] on a sphere takes 3 * 2 * 4 = 24 values. A length of 0, a
    // primitive without points or the type mpoint makes it 0.
    expected.valueCount = static_cast<size_t>(PerElement(d.type)) * static_cast<size_t>(d.count) *
                          static_cast<size_t>(classCounts[d.storageClass]);
    if (d.type == quastor::typeString) {
      for (size_t v = 0; v < expected.valueCount; ++v) list.strings[i].push_back(Hostile(input));
      // The pointers are taken in a loop of their own, after the last push_back into strings.
      // Growing that vector moves its strings, and with them the characters of short ones.
      for (const std::string& s : list.strings[i]) list.stringPointers[i].push_back(s.c_str());
      expected.strings = list.strings[i];
    } else if (d.type == quastor::typeInteger) {
      for (size_t v = 0; v < expected.valueCount; ++v)
        list.ints[i].push_back(input.ConsumeIntegral<RtInt>());
      expected.ints = list.ints[i];
    } else {
      for (size_t v = 0; v < expected.valueCount; ++v) {
        // Drawn as raw bits, so that NaNs, infinities and denormals turn up among the values.
        uint32_t bits = input.ConsumeIntegral<uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        list.floats[i].push_back(value);
      }
      expected.floats = list.floats[i];
    }
    // An mpoint gets an entry too, with no values: its token must be written all the same.
    list.expected.push_back(expected);
  }
  for (size_t i = 0; i < n; ++i) {
    list.tokens.push_back(list.tokenText[i].c_str());
    // Room for one value even when none is read, so no pointer is null.
    list.floats[i].push_back(0);
    // The padding is added after expected was copied, so a writer that reads one value too many
    // fails the value count.
    list.ints[i].push_back(0);
    list.stringPointers[i].push_back("");
    // data() is called only after the padding, since push_back may move the buffer.
    if (list.types[i] == quastor::typeString) {
      list.values.push_back(list.stringPointers[i].data());
    } else if (list.types[i] == quastor::typeInteger) {
      list.values.push_back(list.ints[i].data());
    } else {
      list.values.push_back(list.floats[i].data());
    }
  }
  // The list is built in place or moved out, never copied, so the pointers inside it stay good for
  // the caller.
  return list;
}

// Call it once for each statement that should be written, in call order, because the statements
// are compared by position. A null list means no parameters. The messages the list must cause are
// added here, so a list that never reaches Expect would leave them out.
void Expect(Run& run, const std::string& keyword, std::vector<std::string> headStrings,
            size_t headArguments, ParameterList* list) {
  ExpectedStatement statement{keyword, std::move(headStrings), headArguments, {}};
  if (list != nullptr) {
    statement.parameters = list->expected;
    run.errors += list->errors;
  }
  run.statements.push_back(std::move(statement));
}

float Float(FuzzedDataProvider& input) {
  // Copies the bits instead of converting a number, so each bit pattern of a float can occur.
  uint32_t bits = input.ConsumeIntegral<uint32_t>();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Makes one writer call drawn from the input and records in run what must come of it: a statement,
// comment lines or a message. The arguments live in locals of each case and are gone when it ends.
void Call(Run& run, RibWriter& writer) {
  FuzzedDataProvider& input = run.input;
  // For statements without geometry: each storage class takes one value per element.
  static const RtInt unitCounts[] = {1, 1, 1, 1, 1};
  switch (input.ConsumeIntegralInRange<int>(0, 13)) {
    case 0: {
      // No class or type word starts with d, so a name used later as a token cannot be taken for
      // an inline declaration.
      std::string name = "d" + Hostile(input);
      std::string text;
      Declared d = RandomDeclared(input, &text, false);
      if (input.ConsumeBool()) {
        // Ignored after the declaration, unless it began with a length.
        std::string rest = Hostile(input);
        // Spaces before a bracket are skipped, so "uniform float" followed by " [3" would declare
        // length 3 while the model still holds 1.
        rest.erase(std::remove(rest.begin(), rest.end(), '['), rest.end());
        text += " " + rest;
      }
      writer.Declare(name.c_str(), text.c_str());
      if (d.type == 0) {
        // A type word the grammar does not know: refused with a message,
        // nothing written, and the name keeps what it had.
        run.errors += "libquastor error: Declare \"" + name + "\" \"" + text +
                      "\": unknown word \"bogus\"\n";
        break;
      }
      Expect(run, "Declare", {name, text}, 2, nullptr);
      bool seen = false;
      // A name declared again replaces its entry. With both kept, MakeParameters could pick the
      // old one and expect the wrong type or number of values.
      for (auto& entry : run.declared) {
        if (entry.first == name) {
          entry.second = d;
          seen = true;
        }
      }
      if (!seen) run.declared.emplace_back(name, d);
      break;
    }
    // Two of the fourteen draws lead here, as this case covers eleven requests.
    case 1:
    case 2: {
      static const char* const kinds[] = {"Surface",    "Displacement", "Atmosphere", "Interior",
                                          "Exterior",   "Imager",       "Attribute",  "Option",
                                          "Projection", "Hider",        "ReadArchive"};
      const char* kind = input.PickValueInArray(kinds);
      std::string name = Hostile(input);
      // In the RenderMan Interface Option "rib" controls the RIB output itself, so the name is
      // altered to keep the call a plain statement.
      if (std::strcmp(kind, "Option") == 0 && (name == "rib" || name == "RIB")) name += "!";
      ParameterList list = MakeParameters(run, unitCounts);
      RtInt n = static_cast<RtInt>(list.tokens.size());
      RtToken* tokens = list.tokens.data();
      RtPointer* values = list.values.data();
      const char* s = name.c_str();
      // The last branch takes whatever no test matched. A kind added to the array without a test
      // of its own would call ReadArchiveV and then fail the keyword check.
      if (!std::strcmp(kind, "Surface"))
        writer.SurfaceV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Displacement"))
        writer.DisplacementV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Atmosphere"))
        writer.AtmosphereV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Interior"))
        writer.InteriorV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Exterior"))
        writer.ExteriorV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Imager"))
        writer.ImagerV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Attribute"))
        writer.AttributeV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Option"))
        writer.OptionV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Projection"))
        writer.ProjectionV(s, n, tokens, values);
      else if (!std::strcmp(kind, "Hider"))
        writer.HiderV(s, n, tokens, values);
      else
        writer.ReadArchiveV(s, nullptr, n, tokens, values);
      // kind serves as the expected keyword too, so the array must spell each one as RIB does.
      Expect(run, kind, {name}, 1, &list);
      break;
    }
    case 3: {
      std::string name = Hostile(input);
      ParameterList list = MakeParameters(run, unitCounts);
      RtInt n = static_cast<RtInt>(list.tokens.size());
      bool area = input.ConsumeBool();
      if (area) {
        writer.AreaLightSourceV(name.c_str(), n, list.tokens.data(), list.values.data());
      } else {
        writer.LightSourceV(name.c_str(), n, list.tokens.data(), list.values.data());
      }
      // The second head argument is not a string. CheckStatement looks at its kind only, not at
      // its value.
      Expect(run, area ? "AreaLightSource" : "LightSource", {name}, 2, &list);
      break;
    }
    case 4: {
      std::string name = Hostile(input), type = Hostile(input), mode = Hostile(input);
      ParameterList list = MakeParameters(run, unitCounts);
      writer.DisplayV(name.c_str(), type.c_str(), mode.c_str(),
                      static_cast<RtInt>(list.tokens.size()), list.tokens.data(),
                      list.values.data());
      Expect(run, "Display", {name, type, mode}, 3, &list);
      break;
    }
    case 5: {
      // The initializers of one declaration run from left to right, so an input gives the same
      // sphere each time. As arguments of a single call their order would be open. The four
      // numbers are counted and their kind is checked, but not their values.
      RtFloat r = Float(input), zmin = Float(input), zmax = Float(input), theta = Float(input);
      const RtInt counts[] = {1, 1, 1, 4, 4};
      ParameterList list = MakeParameters(run, counts);
      writer.SphereV(r, zmin, zmax, theta, static_cast<RtInt>(list.tokens.size()),
                     list.tokens.data(), list.values.data());
      Expect(run, "Sphere", {}, 4, &list);
      break;
    }
    case 6: {
      // Zero points are allowed: varying and vertex parameters must then come back as empty
      // arrays. With 6 points a vertex color[2] takes 6 * 3 * 2 = 36 values.
      RtInt points = input.ConsumeIntegralInRange<int>(0, 6);
      const RtInt counts[] = {1, 1, 1, points, points};
      ParameterList list = MakeParameters(run, counts);
      bool polygon = input.ConsumeBool();
      if (polygon) {
        writer.PolygonV(points, static_cast<RtInt>(list.tokens.size()), list.tokens.data(),
                        list.values.data());
      } else {
        writer.PointsV(points, static_cast<RtInt>(list.tokens.size()), list.tokens.data(),
                       list.values.data());
      }
      // The point count goes into the call but is not expected in the statement, so there are no
      // head arguments.
      Expect(run, polygon ? "Polygon" : "Points", {}, 0, &list);
      break;
    }
    case 7: {
      std::string space = Hostile(input);
      bool set = input.ConsumeBool();
      if (set) {
        writer.CoordinateSystem(space.c_str());
      } else {
        writer.CoordSysTransform(space.c_str());
      }
      Expect(run, set ? "CoordinateSystem" : "CoordSysTransform", {space}, 1, nullptr);
      break;
    }
    case 8: {
      std::string text = Hostile(input, 40);
      bool comment = input.ConsumeBool();
      // The text goes through "%s" because it may hold percent signs, which would be read as
      // conversions if it were the format.
      writer.ArchiveRecord(comment ? "comment" : "structure", "%s", text.c_str());
      // Every line of the text carries the record's prefix.
      const char* prefix = comment ? " " : "#";
      // Splits as the writer must: "a" and "b" with a newline between them give two records, an
      // empty text gives one with the bare prefix, and a newline at the end adds one more such
      // record.
      for (size_t at = 0;;) {
        size_t newline = text.find('\n', at);
        // Without a further newline the length is npos - at, which substr cuts to the rest of the
        // text.
        run.comments.push_back(prefix + text.substr(at, newline - at));
        if (newline == std::string::npos) break;
        at = newline + 1;
      }
      break;
    }
    case 9: {
      // All four numbers are drawn before the transformation is chosen, and Translate and Scale
      // leave the angle unused.
      RtFloat a = Float(input), x = Float(input), y = Float(input), z = Float(input);
      switch (input.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
          writer.Translate(x, y, z);
          Expect(run, "Translate", {}, 3, nullptr);
          break;
        case 1:
          writer.Rotate(a, x, y, z);
          Expect(run, "Rotate", {}, 4, nullptr);
          break;
        default:
          writer.Scale(x, y, z);
          Expect(run, "Scale", {}, 3, nullptr);
          break;
      }
      break;
    }
    case 10: {
      static const char* const blocks[] = {"WorldBegin",   "WorldEnd",       "AttributeBegin",
                                           "AttributeEnd", "TransformBegin", "TransformEnd",
                                           "FrameEnd"};
      // Blocks are drawn without regard to nesting, so an end may come without its begin and must
      // still be written.
      const char* block = input.PickValueInArray(blocks);
      if (!std::strcmp(block, "WorldBegin"))
        writer.WorldBegin();
      else if (!std::strcmp(block, "WorldEnd"))
        writer.WorldEnd();
      else if (!std::strcmp(block, "AttributeBegin"))
        writer.AttributeBegin();
      else if (!std::strcmp(block, "AttributeEnd"))
        writer.AttributeEnd();
      else if (!std::strcmp(block, "TransformBegin"))
        writer.TransformBegin();
      else if (!std::strcmp(block, "TransformEnd"))
        writer.TransformEnd();
      else
        writer.FrameEnd();
      Expect(run, block, {}, 0, nullptr);
      break;
    }
    case 11: {
      // The requests of a name and a list that came after the 3.2 binding.
      static const char* const kinds[] = {"Camera",  "DisplayChannel", "PixelSampleImager",
                                          "IfBegin", "ElseIf",         "EditBegin",
                                          "EditWorldBegin", "ArchiveBegin"};
      const char* kind = input.PickValueInArray(kinds);
      std::string name = Hostile(input);
      ParameterList list = MakeParameters(run, unitCounts);
      RtInt n = static_cast<RtInt>(list.tokens.size());
      RtToken* tokens = list.tokens.data();
      RtPointer* values = list.values.data();
      const char* s = name.c_str();
      // As in the cases above, the last branch catches what no test matched, so a new kind needs
      // its own test.
      if (!std::strcmp(kind, "Camera"))
        writer.CameraV(s, n, tokens, values);
      else if (!std::strcmp(kind, "DisplayChannel"))
        writer.DisplayChannelV(s, n, tokens, values);
      else if (!std::strcmp(kind, "PixelSampleImager"))
        writer.PixelSampleImagerV(s, n, tokens, values);
      else if (!std::strcmp(kind, "IfBegin"))
        writer.IfBeginV(s, n, tokens, values);
      else if (!std::strcmp(kind, "ElseIf"))
        writer.ElseIfV(s, n, tokens, values);
      else if (!std::strcmp(kind, "EditBegin"))
        writer.EditBeginV(s, n, tokens, values);
      else if (!std::strcmp(kind, "EditWorldBegin"))
        writer.EditWorldBeginV(s, n, tokens, values);
      else
        writer.ArchiveBeginV(s, n, tokens, values);
      Expect(run, kind, {name}, 1, &list);
      break;
    }
    case 12: {
      // Plugins: a name, a handle and a list.
      static const char* const kinds[] = {"Bxdf",         "Pattern", "Light",    "Integrator",
                                          "DisplayFilter", "SampleFilter", "Displace", "Shader",
                                          "Resource"};
      const char* kind = input.PickValueInArray(kinds);
      std::string name = Hostile(input), handle = Hostile(input);
      ParameterList list = MakeParameters(run, unitCounts);
      RtInt n = static_cast<RtInt>(list.tokens.size());
      RtToken* tokens = list.tokens.data();
      RtPointer* values = list.values.data();
      const char *a = name.c_str(), *b = handle.c_str();
      if (!std::strcmp(kind, "Bxdf"))
        writer.BxdfV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "Pattern"))
        writer.PatternV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "Light"))
        writer.LightV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "Integrator"))
        writer.IntegratorV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "DisplayFilter"))
        writer.DisplayFilterV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "SampleFilter"))
        writer.SampleFilterV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "Displace"))
        writer.DisplaceV(a, b, n, tokens, values);
      else if (!std::strcmp(kind, "Shader"))
        writer.ShaderV(a, b, n, tokens, values);
      else
        writer.ResourceV(a, b, n, tokens, values);
      // Both strings are head strings, and CheckStatement compares them in this order, so a swap
      // of name and handle is noticed whenever they differ.
      Expect(run, kind, {name, handle}, 2, &list);
      break;
    }
    case 13: {
      // A volume: its vertex parameters take the product of its dimensions.
      RtBound bound;
      for (RtFloat& value : bound) value = Float(input);
      RtInt dimensions[3];
      // Each dimension is 0 to 3, so the product is at most 27, and a single 0 leaves the vertex
      // parameters without values.
      for (RtInt& d : dimensions) d = input.ConsumeIntegralInRange<int>(0, 3);
      const RtInt points = dimensions[0] * dimensions[1] * dimensions[2];
      // Varying parameters take eight values whatever the dimensions are; vertex ones take the
      // product, such as 2 * 3 * 3 = 18.
      const RtInt counts[] = {1, 1, 1, 8, points};
      std::string type = Hostile(input);
      ParameterList list = MakeParameters(run, counts);
      writer.VolumeV(type.c_str(), bound, dimensions, static_cast<RtInt>(list.tokens.size()),
                     list.tokens.data(), list.values.data());
      // The bound and the dimensions are one array argument each, which with the type makes three.
      Expect(run, "Volume", {type}, 3, &list);
      break;
    }
    default: {
      RtInt frame = input.ConsumeIntegral<RtInt>();
      writer.FrameBegin(frame);
      Expect(run, "FrameBegin", {}, 1, nullptr);
      break;
    }
  }
}

// Compares a value read back with the one passed. The value must be a number in the encoding of
// the run, so a text number in a binary run fails even when it is equal.
bool SameFloat(float expected, const RibValue& value, bool binary) {
  if (value.kind != RibValue::Kind::number || value.binary != binary) return false;
  double actual = value.number;
  // A NaN equals nothing, itself included, so any NaN is accepted for it and its payload is not
  // compared.
  if (std::isnan(expected)) return std::isnan(actual);
  // Binary must keep each float exactly. Infinities must leave here as well: in the test below, a
  // finite value would pass for an infinity, since inf <= inf, and an infinity would fail, since
  // inf - inf is NaN.
  if (binary || std::isinf(expected)) return actual == static_cast<double>(expected);
  double e = static_cast<double>(expected);
  // Text may round, within a relative 1e-5: 1000 allows a difference of 0.01, while 0 has to come
  // back as 0.
  return std::fabs(actual - e) <= 1e-5 * std::fabs(e);
}

void CheckStatement(const Run& run, const ExpectedStatement& expected, const RibStatement& actual) {
  Check(actual.keyword == expected.keyword, "keyword");
  // Must come before the loop, which indexes that many arguments.
  Check(actual.arguments.size() >= expected.headArguments, "head arguments");
  std::vector<std::string> head;
  for (size_t i = 0; i < expected.headArguments; ++i) {
    const RibValue& argument = actual.arguments[i];
    if (argument.kind == RibValue::Kind::string)
      head.push_back(argument.text);
    else
      Check(argument.kind == RibValue::Kind::number || argument.kind == RibValue::Kind::array,
            "head argument kind");
  }
  // A string where a number belongs makes this list too long, and a number where a string belongs
  // makes it too short, so both fail here.
  Check(head == expected.headStrings, "head strings");
  std::vector<RibParameter> parameters;
  Check(quastor::test::ReadParameters(actual, expected.headArguments, &parameters), "parameters");
  // Guards the indexing below, and fails if an undeclared parameter was written.
  Check(parameters.size() == expected.parameters.size(), "parameter count");
  for (size_t i = 0; i < parameters.size(); ++i) {
    const ExpectedParameter& e = expected.parameters[i];
    const RibParameter& p = parameters[i];
    Check(p.token == e.token, "token");
    // The token must be there without any value, not even an empty array.
    if (PerElement(e.type) == 0) {
      Check(p.values == nullptr, "no values");
      continue;
    }
    Check(p.values != nullptr && p.values->elements.size() == e.valueCount, "value count");
    const std::vector<RibValue>& values = p.values->elements;
    if (e.type == quastor::typeString) {
      for (size_t v = 0; v < values.size(); ++v) {
        Check(values[v].kind == RibValue::Kind::string && values[v].text == e.strings[v],
              "string value");
      }
    } else if (e.type == quastor::typeInteger) {
      // Integers are text in a binary run too.
      Check(!p.values->binary, "integers are text");
      for (size_t v = 0; v < values.size(); ++v) {
        // Compared as text, so the spelling has to match std::to_string exactly, sign included.
        Check(
            values[v].kind == RibValue::Kind::number && values[v].text == std::to_string(e.ints[v]),
            "integer value");
      }
    } else {
      // The array carries its own encoding mark, which is checked even when it holds no values.
      Check(p.values->binary == run.binary, "float array encoding");
      for (size_t v = 0; v < values.size(); ++v)
        Check(SameFloat(e.floats[v], values[v], run.binary), "float value");
    }
  }
}

// One writer for the whole process: making one per run would spend most of
// the run entering the standard declarations. Each run starts it on an
// empty file and reads back what the run wrote.
RibWriter& Writer(std::string* path) {
  static std::string file;
  // The lambda runs on the first call only and also sets file. The writer is never deleted, so it
  // lasts until the process ends.
  static RibWriter* writer = [] {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the Xs.
    // The new directory keeps processes that run side by side from sharing one output file.
    char pattern[] = "/tmp/quastor-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    file = std::string(pattern) + "/calls.rib";
    return new RibWriter(file.c_str(), RI_NULL);
  }();
  *path = file;
  return *writer;
}

}  // namespace

// Draws the encoding, makes up to 24 calls while Call records what they should produce, then
// compares standard error, comments and statements with that record. The checks come last because
// the file is read back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Run run{input, input.ConsumeBool(), {}, {}, {}, {}};
  // Opened before Writer, so that a message from the writer's setup in the first run would fail
  // the comparison as well.
  quastor::fuzz::StandardErrorCapture capture;
  std::string path;
  RibWriter& writer = Writer(&path);
  if (writer.Sink().StartOver() != 0) std::abort();
  // Set in each run, as the writer is shared and would otherwise keep the encoding of the run
  // before.
  writer.binaryEncoding = run.binary;
  // Input that runs out in the middle of a call does not cut it short: the provider then returns
  // the low end of each range.
  for (int calls = 0; calls < 24 && input.remaining_bytes() > 0; ++calls) Call(run, writer);
  // Output still held in the stream would be missing from the file read below.
  writer.FlushStream();
  Check(capture.Take() == run.errors, "standard error");

  RibFile file = quastor::test::ReadRib(quastor::test::ReadFile(path));
  // Printed before the check aborts, since the check itself says only that the file was not
  // readable.
  if (!file.error.empty()) std::fprintf(stderr, "%s\n", file.error.c_str());
  Check(file.error.empty(), "readable");
  Check(file.comments == run.comments, "comments");
  // Must hold before the loop, which uses one index for both lists.
  Check(file.statements.size() == run.statements.size(), "statement count");
  for (size_t i = 0; i < run.statements.size(); ++i)
    CheckStatement(run, run.statements[i], file.statements[i]);
  return 0;
}
