// RibParser: collects each request's arguments from the tokens (everything
// up to the next request name), then hands it to its handler or to the
// unknown-request hook. A malformed request is reported once and skipped.
#include "parser/rib_parser.h"

#include <cerrno>   // errno: files that cannot be opened
#include <cstring>  // strerror, strncmp
#include <utility>

#include "common/rib_header.h"  // IsStreamHeader
#include "parser/rib_lexer.h"
#include "parser/rib_request.h"
#include "parser/rib_source.h"

namespace quastor {
namespace {

using Kind = RibLexer::Kind;
using ArgKind = RibArgument::Kind;

// Where a message points: the line of an ASCII token, the byte offset of a
// binary one.
struct Place {
  long line;
  long long offset;
  bool binary;
};

}  // namespace

struct RibParser::State {
  explicit State(RenderContext& c) : context(c) {}

  RenderContext& context;
  std::function<void(const RawRequest&)> unknownHook;
  std::function<void(const char*, const char*)> commentHook;
  std::function<void(const std::string&, const std::string&)> messageHook;
  FILE* errors = stderr;
  int errorCount = 0;
  std::string source;
  RibLocation location = {"", 0, 0};
  RibStreamState stream;
  // What one input's requests are read into. Each Parse has its own, so a
  // context operation may parse another input (an archive, say) with the
  // same parser while its own request's arrays are still in use.
  struct Frame {
    RibRequest request;
    // Comments met while a request's arguments were read: handed on after it.
    std::vector<std::pair<Kind, std::string>> comments;
  };
  Frame* frame = nullptr;
  // The outermost input's frame, kept so that its pools keep their room
  // from one input to the next.
  Frame outermost;
  bool atStart = true;

  int Parse(ByteSource& bytes, const char* name);
  void Report(const Place& place, const std::string& requestName, const std::string& message);
  void HandleComment(Kind kind, const std::string& text, long long offset);
  // Reads the arguments of the request whose name token is in token; leaves
  // the token that ends it (a name or the end) in token. False, with a
  // message and its place, when they are malformed.
  bool ReadArguments(RibLexer& lexer, RibLexer::Token& token, std::string* problem, Place* place);
  bool ReadArray(RibLexer& lexer, RibLexer::Token& token, std::string* problem, Place* place,
                 bool* consumed);
  void AddString(const std::string& text);
  void Run(const Place& where);
  void HandOnRaw();
};

namespace {

Place PlaceOf(const RibLexer::Token& token) { return {token.line, token.offset, token.binary}; }

}  // namespace

void RibParser::State::Report(const Place& place, const std::string& requestName,
                              const std::string& message) {
  ++errorCount;
  if (errors == nullptr && !messageHook) return;
  std::string where = place.binary     ? source + ": byte " + std::to_string(place.offset)
                      : place.line > 0 ? source + ":" + std::to_string(place.line)
                                       : source;
  if (messageHook) {
    messageHook(where, (requestName.empty() ? "" : requestName + ": ") + message);
    return;
  }
  std::string text =
      where + ": " + (requestName.empty() ? "" : requestName + ": ") + message + "\n";
  std::fputs(text.c_str(), errors);
}

void RibParser::State::HandleComment(Kind kind, const std::string& text, long long offset) {
  const char* type = kind == Kind::Structure ? "structure" : "comment";
  if (commentHook) {
    commentHook(type, text.c_str());
    return;
  }
  // The header line that opens a stream is the context's own to write.
  if (IsStreamHeader(kind == Kind::Structure, text.c_str(), offset == 0)) return;
  context.ArchiveRecord(const_cast<RtToken>(type), "%s", text.c_str());
}

void RibParser::State::AddString(const std::string& text) {
  frame->request.stringStarts.push_back(frame->request.characters.size());
  frame->request.characters.append(text);
  frame->request.characters.push_back('\0');
}

bool RibParser::State::ReadArray(RibLexer& lexer, RibLexer::Token& token, std::string* problem,
                                 Place* place, bool* consumed) {
  RibRequest& r = frame->request;
  Place opening = PlaceOf(token);
  size_t intsFrom = r.ints.size(), floatsFrom = r.floats.size();
  size_t stringsFrom = r.stringStarts.size();
  RibNumberSink sink{&r.ints, intsFrom, &r.floats};
  bool ok = true;
  auto fail = [&](const std::string& message, const Place& at) {
    if (ok) {
      *problem = message;
      *place = at;
    }
    ok = false;
  };
  for (;;) {
    if (r.stringStarts.size() == stringsFrom) lexer.ReadNumbers(sink);
    lexer.Next(token);
    switch (token.kind) {
      case Kind::ArrayEnd:
        break;
      case Kind::Integer:
        sink.AddInteger(token.integer);
        continue;
      case Kind::Float:
        sink.AddFloat(token.real);
        continue;
      case Kind::String:
        AddString(token.text);
        continue;
      case Kind::FloatArray: {
        if (!sink.isFloat) sink.MoveToFloats();
        std::string error;
        if (!lexer.ReadFloats(token.count, r.floats, error)) fail(error, PlaceOf(token));
        continue;
      }
      case Kind::ArrayBegin:
        fail("an array inside an array", PlaceOf(token));
        continue;
      case Kind::Comment:
      case Kind::Structure:
        frame->comments.emplace_back(token.kind, token.text);
        continue;
      case Kind::Error:
        fail(token.text, PlaceOf(token));
        continue;
      case Kind::Name:
      case Kind::End:
        fail("unterminated array", opening);
        *consumed = false;
        return false;
    }
    break;
  }
  *consumed = true;
  size_t numbers = sink.isFloat ? r.floats.size() - floatsFrom : r.ints.size() - intsFrom;
  size_t strings = r.stringStarts.size() - stringsFrom;
  if (numbers > 0 && strings > 0) fail("an array of both numbers and strings", opening);
  if (!ok) return false;
  RibArgument a;
  if (strings > 0) {
    a = {ArgKind::StringArray, stringsFrom, strings};
  } else if (numbers == 0) {
    a = {ArgKind::EmptyArray, 0, 0};
  } else if (sink.isFloat) {
    a = {ArgKind::FloatArray, floatsFrom, numbers};
  } else {
    a = {ArgKind::IntegerArray, intsFrom, numbers};
  }
  r.arguments.push_back(a);
  return true;
}

bool RibParser::State::ReadArguments(RibLexer& lexer, RibLexer::Token& token, std::string* problem,
                                     Place* place) {
  RibRequest& r = frame->request;
  bool ok = true;
  auto fail = [&](const std::string& message, const Place& at) {
    if (ok) {
      *problem = message;
      *place = at;
    }
    ok = false;
  };
  lexer.Next(token);
  for (;;) {
    switch (token.kind) {
      case Kind::Name:
      case Kind::End:
        return ok;
      case Kind::Integer:
        r.arguments.push_back({ArgKind::Integer, r.ints.size(), 1});
        r.ints.push_back(token.integer);
        break;
      case Kind::Float:
        r.arguments.push_back({ArgKind::Float, r.floats.size(), 1});
        r.floats.push_back(token.real);
        break;
      case Kind::String:
        r.arguments.push_back({ArgKind::String, r.stringStarts.size(), 1});
        AddString(token.text);
        break;
      case Kind::FloatArray: {
        size_t first = r.floats.size();
        std::string error;
        if (!lexer.ReadFloats(token.count, r.floats, error)) {
          fail(error, PlaceOf(token));
        } else {
          r.arguments.push_back({ArgKind::FloatArray, first, token.count});
        }
        break;
      }
      case Kind::ArrayBegin: {
        bool consumed = true;
        std::string arrayProblem;
        Place arrayPlace{};
        if (!ReadArray(lexer, token, &arrayProblem, &arrayPlace, &consumed)) {
          fail(arrayProblem, arrayPlace);
        }
        if (!consumed) continue;  // token holds the name or end that cut it
        break;
      }
      case Kind::ArrayEnd:
        fail("\"]\" without \"[\"", PlaceOf(token));
        break;
      case Kind::Comment:
      case Kind::Structure:
        frame->comments.emplace_back(token.kind, token.text);
        break;
      case Kind::Error:
        fail(token.text, PlaceOf(token));
        break;
    }
    lexer.Next(token);
  }
}

void RibParser::State::HandOnRaw() {
  RawRequest raw;
  raw.name = frame->request.name;
  for (size_t i = 0; i < frame->request.Count(); ++i) {
    const RibArgument& a = frame->request.At(i);
    RibValue value;
    switch (a.kind) {
      case ArgKind::Integer:
        value.kind = RibValue::Kind::Integer;
        value.ints.push_back(frame->request.ints[a.first]);
        break;
      case ArgKind::Float:
        value.kind = RibValue::Kind::Float;
        value.floats.push_back(frame->request.floats[a.first]);
        break;
      case ArgKind::String:
        value.kind = RibValue::Kind::String;
        value.strings.emplace_back(frame->request.strings[a.first]);
        break;
      case ArgKind::IntegerArray:
      case ArgKind::EmptyArray:
        value.kind = RibValue::Kind::IntegerArray;
        value.ints.assign(frame->request.ints.begin() + static_cast<ptrdiff_t>(a.first),
                          frame->request.ints.begin() + static_cast<ptrdiff_t>(a.first + a.count));
        break;
      case ArgKind::FloatArray:
        value.kind = RibValue::Kind::FloatArray;
        value.floats.assign(
            frame->request.floats.begin() + static_cast<ptrdiff_t>(a.first),
            frame->request.floats.begin() + static_cast<ptrdiff_t>(a.first + a.count));
        break;
      case ArgKind::StringArray:
        value.kind = RibValue::Kind::StringArray;
        for (size_t k = 0; k < a.count; ++k)
          value.strings.emplace_back(frame->request.strings[a.first + k]);
        break;
    }
    raw.arguments.push_back(std::move(value));
  }
  unknownHook(raw);
}

void RibParser::State::Run(const Place& where) {
  RibRequest& r = frame->request;
  r.ResolveStrings();
  if (r.name == "version") {
    bool good =
        r.Count() == 1 && (r.At(0).kind == ArgKind::Float || r.At(0).kind == ArgKind::Integer);
    RtFloat version = good ? r.Float(0) : 0;
    if (!good) {
      Report(where, r.name, "takes one number");
    } else if (!(version >= 3.0f && version < 4.0f)) {
      char text[64];
      std::snprintf(text, sizeof text, "unsupported version %g (this reads 3.x)",
                    static_cast<double>(version));
      Report(where, r.name, text);
    } else if (unknownHook) {
      HandOnRaw();
    }
    return;
  }
  if (!DispatchRequest(r)) {
    if (unknownHook) {
      HandOnRaw();
    } else {
      Report(where, r.name, "unknown request");
    }
    return;
  }
  for (const std::string& warning : r.warnings) Report(where, r.name, warning);
  if (!r.failure.empty()) Report(where, r.name, r.failure);
}

int RibParser::State::Parse(ByteSource& bytes, const char* name) {
  int before = errorCount;
  std::unique_ptr<Frame> nested;
  Frame* outer = frame;
  std::string outerSource = source;
  RibLocation outerLocation = location;
  if (outer == nullptr) {
    frame = &outermost;
  } else {
    nested.reset(new Frame);
    frame = nested.get();
  }
  source = name ? name : "";
  location = {source.c_str(), 0, 0};
  RibLexer lexer(bytes);
  RibLexer::Token token;
  lexer.Next(token);
  bool strayReported = false;
  while (token.kind != Kind::End) {
    switch (token.kind) {
      case Kind::Name: {
        strayReported = false;
        Place where = PlaceOf(token);
        frame->request.Clear();
        frame->request.name = token.text;
        frame->request.context = &context;
        frame->request.stream = &stream;
        location = {source.c_str(), token.binary ? 0 : token.line, token.offset};
        std::string problem;
        Place place{};
        if (ReadArguments(lexer, token, &problem, &place)) {
          Run(where);
        } else {
          Report(place, frame->request.name, problem);
        }
        for (const auto& comment : frame->comments)
          HandleComment(comment.first, comment.second, -1);
        frame->comments.clear();
        continue;  // token holds what ended the request
      }
      case Kind::Comment:
      case Kind::Structure:
        HandleComment(token.kind, token.text, token.offset);
        break;
      case Kind::Error:
        Report(PlaceOf(token), "", token.text);
        break;
      default:
        // Values before any request, or after one that failed to lex.
        if (!strayReported) Report(PlaceOf(token), "", "value outside any request");
        strayReported = true;
        if (token.kind == Kind::FloatArray) {
          RibFloats dropped;
          std::string error;
          lexer.ReadFloats(token.count, dropped, error);
        }
        break;
    }
    lexer.Next(token);
  }
  if (!lexer.SourceFailure().empty()) {
    Report({lexer.Line(), lexer.Offset(), false}, "", lexer.SourceFailure());
  }
  frame = outer;
  if (outer != nullptr) {
    source = outerSource;
    location = outerLocation;
    location.source = source.c_str();
  }
  return errorCount - before;
}

RibParser::RibParser(RenderContext& context) : state_(new State(context)) {}

RibParser::~RibParser() {}

void RibParser::SetUnknownRequestHook(std::function<void(const RawRequest&)> hook) {
  state_->unknownHook = std::move(hook);
}

void RibParser::SetCommentHook(std::function<void(const char* type, const char* text)> hook) {
  state_->commentHook = std::move(hook);
}

void RibParser::SetErrorStream(FILE* errors) { state_->errors = errors; }

void RibParser::SetSurplusValuesReported(bool on) { state_->stream.reportSurplusValues = on; }
void RibParser::SetMessageHook(
    std::function<void(const std::string& where, const std::string& text)> hook) {
  state_->messageHook = std::move(hook);
}

int RibParser::ParseFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    int error = errno;
    state_->source = path;
    state_->Report({0, 0, false}, "", std::string("cannot open: ") + std::strerror(error));
    return 1;
  }
  int errors = ParseStream(file, path);
  std::fclose(file);
  return errors;
}

int RibParser::ParseStream(FILE* file, const char* source) {
  std::unique_ptr<ByteSource> bytes = Decompressing(FileSource(file));
  return state_->Parse(*bytes, source);
}

int RibParser::ParseBuffer(const void* data, size_t size, const char* source) {
  std::unique_ptr<ByteSource> bytes = Decompressing(MemorySource(data, size));
  return state_->Parse(*bytes, source);
}

RibLocation RibParser::Location() const { return state_->location; }

int RibParser::ErrorCount() const { return state_->errorCount; }

const std::vector<RibParameter>& RibParser::Parameters() const {
  static const std::vector<RibParameter> none;
  return state_->frame != nullptr ? state_->frame->request.parameters : none;
}

const Declaration* RibParser::Lookup(const char* token) const {
  return state_->stream.Lookup(token);
}

std::string RibParser::StreamHandle() const {
  if (state_->frame == nullptr) return "";
  const RibRequest& r = state_->frame->request;
  const size_t at = r.name == "ObjectBegin"                                  ? 0
                    : r.name == "LightSource" || r.name == "AreaLightSource" ? 1
                                                                             : r.arguments.size();
  return at < r.arguments.size() ? r.HandleKey(at) : std::string();
}

}  // namespace quastor
