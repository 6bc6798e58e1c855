// The pieces of quastor-rib's commands that are plain functions: frame file
// names, comparing requests, and the command-line conventions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "ribtool/command_line.h"
#include "ribtool/frame_pattern.h"
#include "ribtool/observing_context.h"
#include "ribtool/request_compare.h"

namespace quastor {
namespace {

TEST(FramePattern, NumbersAsPrintfWould) {
  struct Case {
    const char* pattern;
    long frame;
    const char* name;
  };
  // The width counts the sign, so -7 under %04d is -007. A minus flag beats a zero flag, %i equals
  // %d, and %% gives one percent sign. The lowest 32-bit value is written as a subtraction because
  // 2147483648 itself does not fit a 32-bit long.
  const Case cases[] = {
      {"frame.%04d.rib", 7, "frame.0007.rib"}, {"frame.%04d.rib", 12345, "frame.12345.rib"},
      {"frame.%04d.rib", -7, "frame.-007.rib"}, {"%d", 0, "0"},
      {"%5d|", 42, "   42|"},                   {"%-5d|", 42, "42   |"},
      {"%+d", 3, "+3"},                         {"% d", 3, " 3"},
      {"%-05d", 3, "3    "},                    {"100%%_%i%%", 9, "100%_9%"},
      {"%d", -2147483647L - 1, "-2147483648"},  {"%+05d", -3, "-0003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    FramePattern pattern;
    std::string problem;
    // Name is asked only of a pattern that has parsed, so a refusal ends the test here.
    ASSERT_TRUE(pattern.Parse(c.pattern, &problem)) << problem;
    EXPECT_EQ(c.name, pattern.Name(c.frame));
  }
}

TEST(FramePattern, RefusesAllButOneIntegerConversion) {
  struct Case {
    const char* pattern;
    const char* problem;
  };
  // %% is literal text and does not count as a conversion, so "100%%" is refused for having none.
  // Length modifiers and a width taken from an argument are refused even before d. 4097 is the
  // first width past the limit.
  const Case cases[] = {
      {"frame.rib", "it holds no %d for the frame number"},
      {"100%%", "it holds no %d for the frame number"},
      {"%d.%d", "it holds more than one conversion"},
      {"%s", "it holds a conversion other than %d"},
      {"%n", "it holds a conversion other than %d"},
      {"%ld", "it holds a conversion other than %d"},
      {"%*d", "it holds a conversion other than %d"},
      {"%", "it holds a conversion other than %d"},
      {"%4097d", "the width of its conversion is more than 4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    FramePattern pattern;
    std::string problem;
    EXPECT_FALSE(pattern.Parse(c.pattern, &problem));
    EXPECT_EQ(c.problem, problem);
  }
}

// A value with storage of its own; View makes a RawRequest of views of them.
struct Owned {
  // Tells which one of the three vectors holds the value; the helpers below leave the other two
  // empty.
  RibValue::Kind kind;
  std::vector<RtInt> ints;
  std::vector<RtFloat> floats;
  std::vector<std::string> strings;
};
struct OwnedRequest {
  std::string name;
  std::vector<Owned> values;
};
// The default kind is an array even for one number; pass Kind::Integer for a number written
// without brackets.
Owned Ints(std::vector<RtInt> v, RibValue::Kind kind = RibValue::Kind::IntegerArray) {
  return {kind, std::move(v), {}, {}};
}
Owned Floats(std::vector<RtFloat> v, RibValue::Kind kind = RibValue::Kind::FloatArray) {
  return {kind, {}, std::move(v), {}};
}
Owned Strings(std::vector<std::string> v, RibValue::Kind kind = RibValue::Kind::StringArray) {
  return {kind, {}, {}, std::move(v)};
}

// The request as the parser hands it on; valid while request lives.
class View {
 public:
  // Works in two passes: the first collects the C string pointers of each value, the second builds
  // the views that point at those lists. The characters and numbers themselves stay in request, so
  // it must not change while the View is in use.
  explicit View(const OwnedRequest& request) {
    for (const Owned& v : request.values) {
      // Added for numbers too, as an empty list, so that strings_[i] belongs to request.values[i]
      // in the second pass.
      strings_.emplace_back();
      for (const std::string& s : v.strings) strings_.back().push_back(s.c_str());
    }
    for (size_t i = 0; i < request.values.size(); ++i) {
      const Owned& v = request.values[i];
      // All three ranges are set whatever the kind; those that do not apply have size 0.
      views_.push_back({v.kind,
                        {v.ints.data(), v.ints.size()},
                        {v.floats.data(), v.floats.size()},
                        {strings_[i].data(), strings_[i].size()}});
    }
    // Made last, when views_ is complete: another push_back could move its elements.
    raw = RawRequest{request.name, RibValueList(views_)};
  }
  // A copy's raw would still point at the string lists of the original and dangle once that is
  // gone.
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  RawRequest raw;

 private:
  std::vector<std::vector<RtString>> strings_;
  std::vector<RibValue> views_;
};

TEST(SameRequest, ValuesNotEncodings) {
  using Kind = RibValue::Kind;
  // Stands for a parameter name ahead of its value. Differences in the argument after it then
  // quote the name, as in: argument 2 ("Ka").
  const Owned ka = Strings({"Ka"}, Kind::String);
  struct Case {
    const char* what;
    OwnedRequest a, b;
    double tolerance;
    const char* difference;  // null: the same
  };
  // Arguments and values are counted from 1, and the value number appears only where there are
  // several. The tolerance is relative to the larger magnitude: 1e6 against 1e6 + 0.5 passes at
  // 1e-6, as about 1 is allowed, while 1 against 1.01 fails at 1e-3, as only 0.00101 is. Against
  // 0.5, zero is allowed just 5e-7. Nine significant digits keep neighbouring floats apart in the
  // message.
  const Case cases[] = {
      {"integer and float", {"Sphere", {Ints({1}, Kind::Integer)}}, {"Sphere", {Floats({1}, Kind::Float)}}, 0, nullptr},
      {"alone and array of one", {"S", {ka, Floats({0.5f}, Kind::Float)}}, {"S", {ka, Floats({0.5f})}}, 0, nullptr},
      {"string alone", {"S", {Strings({"a"}, Kind::String)}}, {"S", {Strings({"a"})}}, 0, nullptr},
      {"empty arrays", {"S", {Ints({})}}, {"S", {Floats({})}}, 0, nullptr},
      {"names", {"Sphere", {}}, {"Cone", {}}, 0, "a different request"},
      {"argument count", {"S", {ka}}, {"S", {}}, 0, "1 arguments against 0"},
      {"value count", {"S", {ka, Floats({1, 2})}}, {"S", {ka, Floats({1})}}, 0,
       "argument 2 (\"Ka\"): 2 values against 1"},
      {"kinds", {"S", {Strings({"1"})}}, {"S", {Ints({1})}}, 0, "argument 1: strings against numbers"},
      {"strings", {"S", {Strings({"a", "b"})}}, {"S", {Strings({"a", "c"})}}, 0,
       "argument 1 value 2: \"b\" against \"c\""},
      {"exact by default", {"S", {Floats({1}, Kind::Float)}}, {"S", {Floats({1.0000001f}, Kind::Float)}}, 0,
       "argument 1: 1 against 1.00000012"},
      {"within tolerance", {"S", {Floats({1}, Kind::Float)}}, {"S", {Floats({1.0000001f}, Kind::Float)}}, 1e-6, nullptr},
      {"relative to the larger", {"S", {Floats({1e6f})}}, {"S", {Floats({1e6f + 0.5f})}}, 1e-6, nullptr},
      {"beyond tolerance", {"S", {ka, Floats({0, 1})}}, {"S", {ka, Floats({0, 1.01f})}}, 1e-3,
       "argument 2 (\"Ka\") value 2: 1 against 1.00999999"},
      {"zero against anything", {"S", {Floats({0})}}, {"S", {Floats({0.5f})}}, 1e-6,
       "argument 1: 0 against 0.5"},
      {"integers", {"S", {Ints({3, 4})}}, {"S", {Ints({3, 5})}}, 0, "argument 1 value 2: 4 against 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string difference;
    const View a(c.a), b(c.b);
    const bool same = SameRequest(a.raw, b.raw, c.tolerance, &difference);
    EXPECT_EQ(c.difference == nullptr, same);
    if (c.difference != nullptr) {
      EXPECT_EQ(c.difference, difference);
    }
    // The same either way round.
    EXPECT_EQ(same, SameRequest(b.raw, a.raw, c.tolerance, nullptr));
  }
}

// What reaches the context.
class Requests final : public ObservingContext {
 public:
  Requests() : ObservingContext(nullptr) {}
  std::vector<std::string> seen;

 protected:
  // Keeps the name alone, copied into a string so that seen does not depend on the life of the
  // request.
  void BeforeRequest(const char* request, RtInt, const RtToken[]) override {
    seen.push_back(request);
  }
};

// diff reads every request raw: known ones reach the hook with every
// argument as written, and the context gets none of them.
TEST(RibParserAllRaw, KnownRequestsReachTheHook) {
  // Two requests the parser knows and one, Frob, that it does not, so the two passes below differ
  // in who receives the first two.
  const std::string stream =
      "Declare \"Kx\" \"uniform float\"\nSphere 1 -1 1 360 \"Kx\" [0.5]\nFrob \"d\"\n";
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw);
    Requests context;
    RibParser parser(context);
    // Has to precede ParseBuffer, which calls the hook as it reads.
    parser.SetAllRequestsRaw(raw);
    std::vector<std::string> hooked;
    // Reduces each argument to kind:count. Adding the three sizes gives the count without a switch
    // on the kind, since only the range that fits the kind has elements.
    parser.SetUnknownRequestHook([&](const RawRequest& request) {
      std::string text = request.name;
      for (const RibValue& v : request.arguments) {
        text += " " + std::to_string(static_cast<int>(v.kind)) + ":" +
                std::to_string(v.ints.size() + v.floats.size() + v.strings.size());
      }
      hooked.push_back(text);
    });
    // Frob is no error in either pass: with a hook set, the result is still 0.
    EXPECT_EQ(0, parser.ParseBuffer(stream.data(), stream.size(), "raw.rib"));
    if (raw) {
      // Kinds: 0 integer, 1 float, 2 string, 4 float array.
      EXPECT_EQ((std::vector<std::string>{"Declare 2:1 2:1", "Sphere 0:1 0:1 0:1 0:1 2:1 4:1",
                                          "Frob 2:1"}),
                hooked);
      EXPECT_EQ(std::vector<std::string>{}, context.seen);
    } else {
      // Now the hook gets only the unknown request, and the known ones go to the context in stream
      // order.
      EXPECT_EQ(std::vector<std::string>{"Frob 2:1"}, hooked);
      EXPECT_EQ((std::vector<std::string>{"Declare", "Sphere"}), context.seen);
    }
  }
}

// Takes args by value because argv needs writable characters. The pointers lead into its strings,
// so args must not be resized before the results are copied out.
std::vector<std::string> Normalised(const std::string& command, std::vector<std::string> args,
                                    bool* help) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  NormalisedArguments out;
  *help = NormaliseArguments(command, static_cast<int>(argv.size()), argv.data(), &out);
  std::vector<std::string> result;
  for (int i = 0; i < out.count(); ++i) result.push_back(out.values()[i]);
  return result;
}

TEST(NormaliseArguments, ValuesAfterEqualsAndTheEndOfOptions) {
  struct Case {
    const char* command;
    std::vector<std::string> in;
    std::vector<std::string> out;
    bool help;
  };
  // An option is split from its value at the first equals sign, so --output-dir=d=e keeps d=e
  // whole. After --, a name that starts with a dash gets ./ in front so that it cannot be taken
  // for an option, while a lone - stays. What follows -o is its value, even --help, so no help is
  // asked for there.
  const Case cases[] = {
      {"print", {"--indent=4", "a"}, {"--indent", "4", "a"}, false},
      {"print", {"--indent", "4"}, {"--indent", "4"}, false},
      {"convert", {"-j4", "-oout.rib", "--gzip-level=2"}, {"-j", "4", "-o", "out.rib", "--gzip-level", "2"}, false},
      {"convert", {"--output-dir=d=e"}, {"--output-dir", "d=e"}, false},
      // A flag with a value stays as it is, for the command to refuse.
      {"convert", {"--ascii=1"}, {"--ascii=1"}, false},
      {"convert", {"--", "-x", "-", "--", "--help"}, {"./-x", "-", "./--", "./--help"}, false},
      {"convert", {"-o", "--help"}, {"-o", "--help"}, false},
      {"convert", {"-o"}, {"-o"}, false},
      {"diff", {"a", "-h", "b"}, {"a"}, true},
      {"split", {"--help"}, {}, true},
      {"split", {"--frame=-3"}, {"--frame", "-3"}, false},
      {"check", {"--", "-"}, {"-"}, false},
      {"stats", {"--max-request=1K", "a"}, {"--max-request", "1K", "a"}, false},
      {"check", {"--shader-ext=oso", "--searchpath=shader=a:b", "--references"},
       {"--shader-ext", "oso", "--searchpath", "shader=a:b", "--references"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + (c.in.empty() ? "" : c.in[0]));
    bool help;
    const std::vector<std::string> out = Normalised(c.command, c.in, &help);
    EXPECT_EQ(c.help, help);
    // Once help is asked for, only the flag is compared.
    if (!c.help) {
      EXPECT_EQ(c.out, out);
    }
  }
}

// Sizes in bytes, with binary multiples; 0, junk and overflow refused.
TEST(ParseByteSize, BytesAndBinaryMultiples) {
  struct Case {
    const char* text;
    bool read;
    size_t bytes;
  };
  // 16 GiB, or 17179869184. The shift is done in size_t because the result does not fit an int.
  const size_t most = size_t{16} << 30;
  // The limit is inclusive: 16777216K is exactly 16G and is read, 16777217K is 1024 bytes more and
  // is refused. 18446744073709551615 still fits 64 bits but exceeds the limit; the number after it
  // no longer fits, and must be refused rather than wrap round to 0. One suffix letter in either
  // case may follow the digits, and nothing after it.
  const Case cases[] = {
      {"1", true, 1},
      {"100", true, 100},
      {"1K", true, 1024},
      {"3m", true, size_t{3} << 20},
      {"2g", true, size_t{2} << 30},
      {"16G", true, most},
      {"16777216K", true, most},
      {"17179869184", true, most},
      {"007", true, 7},
      {"17179869185", false, 0},
      {"16777217K", false, 0},
      {"17G", false, 0},
      {"18446744073709551615", false, 0},
      {"18446744073709551616", false, 0},
      {"99999999999999999999G", false, 0},
      {"0", false, 0},
      {"0K", false, 0},
      {"", false, 0},
      {"K", false, 0},
      {"1.5K", false, 0},
      {"1KB", false, 0},
      {"1T", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A marker no case yields: a refused size must leave the caller's variable as it was.
    size_t bytes = 12345;
    EXPECT_EQ(c.read, ParseByteSize(c.text, most, &bytes));
    EXPECT_EQ(c.read ? c.bytes : 12345, bytes);
  }
}

// --max-request is taken out wherever it stands, but as another option's
// value; the last one given counts.
TEST(TakeRequestSizeLimit, TakesTheOptionLeavesTheRest) {
  struct Case {
    const char* command;
    std::vector<std::string> in;
    std::vector<std::string> out;
    size_t limit;
    const char* refusal;
  };
  // After -o the option's name is a value and stays, so the limit keeps its 77. --max is a
  // different option, not an abbreviation, and ./--max-request is a file name. With 2K and then 5
  // given, 5 counts.
  const Case cases[] = {
      {"convert", {"--max-request", "2K", "a.rib"}, {"a.rib"}, 2048, ""},
      {"convert", {"a", "--max-request", "2K", "--max-request", "5", "b"}, {"a", "b"}, 5, ""},
      {"convert", {"-o", "--max-request", "a"}, {"-o", "--max-request", "a"}, 77, ""},
      {"diff", {"--max", "3", "--max-request", "1M"}, {"--max", "3"}, size_t{1} << 20, ""},
      {"stats", {"./--max-request"}, {"./--max-request"}, 77, ""},
      {"check", {"--max-request"}, {}, 77, "--max-request needs a size"},
      {"print", {"--max-request", "1P"}, {}, 77,
       "--max-request takes a size in bytes from 1 to 16G (K, M and G are 1024, 1024^2 and "
       "1024^3), not 1P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + c.in[0]);
    NormalisedArguments arguments;
    for (const std::string& argument : c.in) arguments.Add(argument);
    // The caller's default, which must survive both when the option is absent and when its size is
    // refused.
    size_t limit = 77;
    std::string refusal;
    EXPECT_EQ(c.refusal[0] == '\0', TakeRequestSizeLimit(c.command, &arguments, &limit, &refusal));
    EXPECT_EQ(c.refusal, refusal);
    EXPECT_EQ(c.limit, limit);
    // After a refusal the remaining arguments are not compared.
    if (c.refusal[0] != '\0') continue;
    std::vector<std::string> out;
    for (int i = 0; i < arguments.count(); ++i) out.push_back(arguments.values()[i]);
    EXPECT_EQ(c.out, out);
  }
}

TEST(CommandHelp, UsageLinesSectionsAndTheRest) {
  // alphabet is there to show that a command is matched as a whole word, and the second alpha line
  // that every usage line of the command is kept, not just the first.
  const char usage[] =
      "usage: quastor-rib alpha [-x]\n"
      "       quastor-rib beta B\n"
      "       quastor-rib alpha --all\n"
      "       quastor-rib alphabet\n"
      "       quastor-rib --help\n";
  // A line indented deeper belongs to the command above it, as -x does to alpha. The intro and
  // other commands' sections are dropped; the paragraphs after the sections are kept for every
  // command.
  const char help[] =
      "tool: intro\n"
      "\n"
      "  alpha     does a\n"
      "    -x      more\n"
      "  alphabet  not alpha\n"
      "  beta      does b\n"
      "  alpha --all  also a\n"
      "\n"
      "Conventions.\n"
      "\n"
      "Exit status.\n";
  EXPECT_EQ("usage: quastor-rib alpha [-x]\n"
            "       quastor-rib alpha --all\n"
            "\n"
            "  alpha     does a\n"
            "    -x      more\n"
            "  alpha --all  also a\n"
            "\n"
            "Conventions.\n"
            "\n"
            "Exit status.\n",
            CommandHelp("alpha", usage, help));
  // beta stands on the second usage line, so the "usage:" label has to move to it in place of the
  // indent.
  EXPECT_EQ("usage: quastor-rib beta B\n\n  beta      does b\n\nConventions.\n\nExit status.\n",
            CommandHelp("beta", usage, help));
}

}  // namespace
}  // namespace quastor
