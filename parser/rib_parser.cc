// RibParser: collects each request's arguments from the tokens (everything
// up to the next request name), then hands it to its handler or to the
// unknown-request hook. A malformed request is reported once and skipped.
#include "parser/rib_parser.h"

#include <cerrno>   // errno: files that cannot be opened
#include <cstring>  // strerror, strncmp
#include <new>      // bad_alloc
#include <stdexcept>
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
  // Zero when there is no line to name, as for a file that cannot be opened: Report then prints
  // the source alone.
  long line;
  long long offset;
  bool binary;
};

}  // namespace

// The hooks, the limit, the stream state and errorCount last from one input to the next. What
// belongs to the input being read (frame, source, location, inputMessages) is saved by Parse on
// entry and put back for an outer input, so a nested Parse leaves the outer one as it was.
struct RibParser::State {
  explicit State(RenderContext& c) : context(c) {}

  RenderContext& context;
  std::function<void(const RawRequest&)> unknownHook;
  bool allRaw = false;
  std::function<bool(const char*, const char*)> rawWhen;
  std::function<void(const char*, const char*)> commentHook;
  std::function<void(const std::string&, const std::string&)> messageHook;
  // Null turns the printing off; errorCount goes up all the same.
  FILE* errors = stderr;
  int errorCount = 0;
  std::string source;
  // Its source points into the characters of the string above, so it has to be set anew whenever
  // that string is assigned.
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
  // Null while no input is being read. Parse tells an outermost input from a nested one by it, and
  // the accessors at the end of the file test it before they look at a request.
  Frame* frame = nullptr;
  // The outermost input's frame, kept so that its pools keep their room
  // from one input to the next.
  Frame outermost;
  bool atStart = true;
  // In bytes, as RibRequest::Bytes counts them over all the arguments of one request.
  size_t requestLimit = RibParser::defaultRequestSizeLimit;
  // Messages of the input being read: how many were reported, and printed.
  int inputMessages = 0;

  int Parse(ByteSource& bytes, const char* name);
  void Report(const Place& place, const std::string& requestName, const std::string& message);
  void HandleComment(Kind kind, const std::string& text, long long offset);
  // Reads the arguments of the request whose name token is in token; leaves
  // the token that ends it (a name or the end) in token. False, with a
  // message and its place, when they are malformed.
  bool ReadArguments(RibLexer& lexer, RibLexer::Token& token, std::string* problem, Place* place);
  // consumed comes back false when a name or the end of the input cut the array short. That token
  // is still to be handled, so the caller must not read past it.
  bool ReadArray(RibLexer& lexer, RibLexer::Token& token, std::string* problem, Place* place,
                 bool* consumed);
  void ReadRequests(RibLexer& lexer);
  // Reports why an input cannot be read on (running out of memory, say)
  // and drops the request in hand.
  void GiveUp(const char* why);
  // For a failure before Parse has begun: there is no frame or source yet, so the name is printed
  // directly and without allocating. The 1 returned is the error just counted.
  int CannotStart(const char* name) {
    ++errorCount;
    if (errors != nullptr) std::fprintf(errors, "%s: out of memory\n", name ? name : "");
    return 1;
  }
  // The request holds more than the limit: what to report.
  std::string OverLimit() const;
  void AddString(const std::string& text);
  void Run(const Place& where);
  void HandOnRaw();
};

namespace {

Place PlaceOf(const RibLexer::Token& token) { return {token.line, token.offset, token.binary}; }

// text as a message may show it: control bytes and line ends of the input
// are escaped, so that no input can forge a line of its own among the
// messages.
void AppendEscaped(std::string& out, const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  for (char c : text) {
    unsigned u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
    if (u >= 0x20 && u != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // Two hex digits, high half first: 0x1B gives \x1B, from 0x1B >> 4 = 1 and 0x1B & 15 = 11.
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
}

}  // namespace

// Without a given list the value is made on each call as a view into the request's pools. Nothing
// is copied, so it holds only until the request is cleared or its pools grow. i is not checked
// against the count.
RibValue RibValueList::operator[](size_t i) const {
  if (given_ != nullptr) return given_[i];
  const RibArgument& a = request_->arguments[i];
  RibValue value{RibValue::Kind::Integer, {}, {}, {}};
  switch (a.kind) {
    case ArgKind::Integer:
    case ArgKind::IntegerArray:
    case ArgKind::EmptyArray:
      value.kind = a.kind == ArgKind::Integer ? RibValue::Kind::Integer
                                              : RibValue::Kind::IntegerArray;
      // An empty array has no first element to point at: it becomes an integer array of length 0
      // at the start of the pool.
      value.ints = {request_->ints.data() + (a.count > 0 ? a.first : 0), a.count};
      break;
    case ArgKind::Float:
    case ArgKind::FloatArray:
      value.kind = a.kind == ArgKind::Float ? RibValue::Kind::Float : RibValue::Kind::FloatArray;
      value.floats = {request_->floats.data() + a.first, a.count};
      break;
    case ArgKind::String:
    case ArgKind::StringArray:
      value.kind =
          a.kind == ArgKind::String ? RibValue::Kind::String : RibValue::Kind::StringArray;
      // first was recorded as an index into stringStarts and is used here in strings, so the two
      // must run in parallel; Run calls ResolveStrings before anyone reads a value.
      value.strings = {request_->strings.data() + a.first, a.count};
      break;
  }
  return value;
}

void RibParser::State::Report(const Place& place, const std::string& requestName,
                              const std::string& message) {
  // Counted before the return below, so that what Parse returns includes messages that are not
  // shown. inputMessages goes up only when there is somewhere to send a message, because the test
  // stops at its first half otherwise.
  ++errorCount;
  if ((errors == nullptr && !messageHook) || ++inputMessages > RibParser::messagesShown) return;
  // Three forms: "a.rib: byte 120" for a binary token, "a.rib:12" for an ASCII one, and "a.rib"
  // when there is no line.
  std::string where = place.binary     ? source + ": byte " + std::to_string(place.offset)
                      : place.line > 0 ? source + ":" + std::to_string(place.line)
                                       : source;
  std::string text;
  if (!requestName.empty()) {
    AppendEscaped(text, requestName);
    text += ": ";
  }
  AppendEscaped(text, message);
  // The hook takes the place of the error stream, and gets the text without a line end.
  if (messageHook) {
    messageHook(where, text);
    return;
  }
  text = where + ": " + text + "\n";
  std::fputs(text.c_str(), errors);
}

std::string RibParser::State::OverLimit() const {
  return "holds more than " + std::to_string(requestLimit) +
         " bytes, the limit of one request: passed over";
}

void RibParser::State::HandleComment(Kind kind, const std::string& text, long long offset) {
  const char* type = kind == Kind::Structure ? "structure" : "comment";
  // A hook sees every comment, the header line included, and nothing is then written to the
  // context.
  if (commentHook) {
    commentHook(type, text.c_str());
    return;
  }
  // The header line that opens a stream is the context's own to write.
  if (IsStreamHeader(kind == Kind::Structure, text.c_str(), offset == 0)) return;
  // The text goes in as an argument of "%s", since a percent sign in a comment would otherwise be
  // read as a format. The cast is there because RtToken is not const.
  context.ArchiveRecord(const_cast<RtToken>(type), "%s", text.c_str());
}

// Strings lie end to end in one pool, each closed by a NUL, and are noted by offset because the
// pool may move as it grows. "ab" and then "c" give the offsets 0 and 3.
void RibParser::State::AddString(const std::string& text) {
  frame->request.stringStarts.push_back(frame->request.characters.size());
  frame->request.characters.append(text);
  frame->request.characters.push_back('\0');
}

bool RibParser::State::ReadArray(RibLexer& lexer, RibLexer::Token& token, std::string* problem,
                                 Place* place, bool* consumed) {
  RibRequest& r = frame->request;
  Place opening = PlaceOf(token);
  // Where this array begins in each pool. Arguments read earlier lie before these marks, so
  // dropping the array cuts back to them and no further.
  size_t intsFrom = r.ints.size(), floatsFrom = r.floats.size();
  size_t stringsFrom = r.stringStarts.size(), charactersFrom = r.characters.size();
  size_t bytesFrom = r.Bytes();
  RibNumberSink sink{&r.ints, intsFrom, &r.floats};
  // Numbers beyond the limit are not kept: the array is read on to its end
  // with what it holds dropped each time the limit is passed.
  const size_t numbersRoom = bytesFrom < requestLimit ? (requestLimit - bytesFrom) / 4 : 0;
  sink.room = intsFrom + floatsFrom + numbersRoom;
  bool ok = true;
  bool over = false;
  // Only the first problem is kept. Reading goes on after it, so that the tokens up to the closing
  // bracket are used up and not taken for stray values.
  auto fail = [&](const std::string& message, const Place& at) {
    if (ok) {
      *problem = message;
      *place = at;
    }
    ok = false;
  };
  // Cutting the pools back to their marks bounds the memory however long the array is. The request
  // has failed by then, so the lost elements are not missed; over keeps the message from being
  // built again on each later pass.
  auto holdToLimit = [&]() {
    if (r.Bytes() <= requestLimit) return;
    if (!over) fail(OverLimit(), opening);
    over = true;
    r.ints.resize(intsFrom);
    r.floats.resize(floatsFrom);
    r.stringStarts.resize(stringsFrom);
    r.characters.resize(charactersFrom);
  };
  for (;;) {
    // ReadNumbers takes a run of numbers without making a token of each. Once a string is held it
    // is not tried; a number after that arrives as a token, and the mixture is found after the
    // loop.
    if (r.stringStarts.size() == stringsFrom) {
      lexer.ReadNumbers(sink);
      holdToLimit();
    }
    // A string longer than the room left is passed over by the lexer and comes back as an Error,
    // so it is not held in full first.
    lexer.SetTokenLimit(r.Bytes() < requestLimit ? requestLimit - r.Bytes() : 0);
    lexer.Next(token);
    switch (token.kind) {
      // This leaves the switch only, and the break after the switch then leaves the loop. The
      // other kinds continue with the next token.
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
        holdToLimit();
        continue;
      case Kind::FloatArray: {
        // ReadFloats appends to the pool without going through the sink, so integers read before
        // it must move first to keep the order: 1 2 followed by a binary 0.5 becomes 1.0 2.0 0.5.
        if (!sink.isFloat) sink.MoveToFloats();
        std::string error;
        // Tested before anything is read, so an oversized count allocates nothing. The count is
        // widened first: 1073741824 * 4 is 4294967296, which would wrap to 0 in 32 bits. Skipped
        // floats must still be passed over, or their bytes would be read as tokens.
        if (r.Bytes() + size_t{token.count} * 4 > requestLimit) {
          if (!lexer.SkipFloats(token.count, error)) fail(error, PlaceOf(token));
          if (!over) fail(OverLimit(), opening);
          over = true;
        } else if (!lexer.ReadFloats(token.count, r.floats, error)) {
          fail(error, PlaceOf(token));
        }
        continue;
      }
      // The inner elements are read as if they were the outer array's, and the first "]" ends it.
      // A second one reaches ReadArguments, where the request has failed already.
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
  // The numbers lie in one pool only: moving to floats cuts the integers back to intsFrom.
  size_t numbers = sink.isFloat ? r.floats.size() - floatsFrom : r.ints.size() - intsFrom;
  size_t strings = r.stringStarts.size() - stringsFrom;
  if (numbers > 0 && strings > 0) fail("an array of both numbers and strings", opening);
  if (!ok) return false;
  const uint32_t count = static_cast<uint32_t>(strings > 0 ? strings : numbers);
  if (strings > 0) {
    r.arguments.push_back({ArgKind::StringArray, count, static_cast<uint32_t>(stringsFrom)});
  } else if (numbers == 0) {
    // No element tells the type, so an empty array has a kind of its own.
    r.arguments.push_back({ArgKind::EmptyArray, 0, 0});
  } else if (sink.isFloat) {
    r.arguments.push_back({ArgKind::FloatArray, count, static_cast<uint32_t>(floatsFrom)});
  } else {
    r.arguments.push_back({ArgKind::IntegerArray, count, static_cast<uint32_t>(intsFrom)});
  }
  return true;
}

// Each argument is a kind, a count and the index of its first element in the pool of its type. The
// caller has cleared the request and set its name. After a problem the tokens are still read up to
// the next name, so that one bad request gives one message.
bool RibParser::State::ReadArguments(RibLexer& lexer, RibLexer::Token& token, std::string* problem,
                                     Place* place) {
  RibRequest& r = frame->request;
  bool ok = true;
  bool over = false;
  Place start = PlaceOf(token);
  auto fail = [&](const std::string& message, const Place& at) {
    if (ok) {
      *problem = message;
      *place = at;
    }
    ok = false;
  };
  lexer.SetTokenLimit(r.Bytes() < requestLimit ? requestLimit - r.Bytes() : 0);
  lexer.Next(token);
  for (;;) {
    switch (token.kind) {
      case Kind::Name:
      case Kind::End:
        // The next request starts with the whole limit again, not with what this one left over.
        lexer.SetTokenLimit(requestLimit);
        return ok;
      case Kind::Integer:
        // The index is taken before the push, so it is that of the new element. An index stays
        // right when the pool moves; a pointer would not.
        r.arguments.push_back({ArgKind::Integer, 1, static_cast<uint32_t>(r.ints.size())});
        r.ints.push_back(token.integer);
        break;
      case Kind::Float:
        r.arguments.push_back({ArgKind::Float, 1, static_cast<uint32_t>(r.floats.size())});
        r.floats.push_back(token.real);
        break;
      case Kind::String:
        r.arguments.push_back({ArgKind::String, 1, static_cast<uint32_t>(r.stringStarts.size())});
        AddString(token.text);
        break;
      case Kind::FloatArray: {
        // Taken before ReadFloats makes the pool longer.
        size_t first = r.floats.size();
        std::string error;
        if (r.Bytes() + size_t{token.count} * 4 > requestLimit) {
          if (!lexer.SkipFloats(token.count, error)) fail(error, PlaceOf(token));
          if (!over) fail(OverLimit(), start);
          over = true;
        } else if (!lexer.ReadFloats(token.count, r.floats, error)) {
          fail(error, PlaceOf(token));
        } else {
          r.arguments.push_back({ArgKind::FloatArray, token.count, static_cast<uint32_t>(first)});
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
        if (r.Bytes() > requestLimit && !over) fail(OverLimit(), start);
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
        // What is no value ends the request; the caller reports it.
        if (token.outsideValues) {
          // The Error stays in token: ReadRequests first runs the request, if it was well formed,
          // and then reports the bad bytes without a request name.
          lexer.SetTokenLimit(requestLimit);
          return ok;
        }
        fail(token.text, PlaceOf(token));
        break;
    }
    if (r.Bytes() > requestLimit) {
      // Past the limit nothing more is kept: the rest is read and dropped.
      if (!over) fail(OverLimit(), start);
      over = true;
      // fail has been called by now, so ok is false and the emptied request does not reach Run.
      r.Clear();
    }
    lexer.SetTokenLimit(r.Bytes() < requestLimit ? requestLimit - r.Bytes() : 0);
    lexer.Next(token);
  }
}

// The arguments are views into the current frame, which the next request clears, so a hook must
// copy what it wants to keep. Callers check that unknownHook is set: calling an empty
// std::function throws.
void RibParser::State::HandOnRaw() {
  RawRequest raw;
  raw.name = frame->request.name;
  raw.arguments = RibValueList(&frame->request, frame->request.Count());
  unknownHook(raw);
}

void RibParser::State::Run(const Place& where) {
  RibRequest& r = frame->request;
  // Needed before the first look at a string, and only possible here, when the character pool has
  // stopped growing.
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
  // rawWhen is asked only when allRaw is off. It gets the name and the first argument if that is a
  // single string, else null.
  if (unknownHook &&
      (allRaw || (rawWhen && rawWhen(r.name.c_str(), r.Count() > 0 && r.At(0).kind == ArgKind::String
                                                          ? r.String(0)
                                                          : nullptr)))) {
    HandOnRaw();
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
  // r is still this request even if its handler parsed another input: that one had its own frame,
  // and Parse has put source back.
  for (const std::string& warning : r.warnings) Report(where, r.name, warning);
  if (!r.failure.empty()) Report(where, r.name, r.failure);
}

void RibParser::State::GiveUp(const char* why) {
  // What the request held is given back first, so that the report has
  // memory to be made with; it allocates nothing itself.
  if (frame != nullptr) {
    frame->request.Release();
    frame->comments.clear();
  }
  // Report is not used, as it builds strings and memory may have run out. For the same reason only
  // the stream is written and not the message hook.
  ++errorCount;
  if (errors == nullptr || ++inputMessages > RibParser::messagesShown) return;
  // The line is 0 for a request with a binary name, and before the first request of an input; the
  // byte offset is given then.
  if (location.line > 0) {
    std::fprintf(errors, "%s:%ld: ", source.c_str(), location.line);
  } else {
    std::fprintf(errors, "%s: byte %lld: ", source.c_str(), location.offset);
  }
  if (frame != nullptr && !frame->request.name.empty()) {
    std::fprintf(errors, "%s: ", frame->request.name.c_str());
  }
  std::fprintf(errors, "%s: the rest of the input is not read\n", why);
}

void RibParser::State::ReadRequests(RibLexer& lexer) {
  RibLexer::Token token;
  lexer.Next(token);
  // A run of values outside any request gives one message, not one for each value. The next name
  // sets this back.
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
        // A request that ran is reported at its name, a malformed one at the token that was wrong.
        if (ReadArguments(lexer, token, &problem, &place)) {
          Run(where);
        } else {
          Report(place, frame->request.name, problem);
        }
        // Handed on even when the request failed. The offset -1 keeps such a comment from being
        // taken for the header, which must lie at offset 0.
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
        // The floats follow the token as raw bytes and have to be passed over here, or the lexer
        // would read them as tokens.
        if (token.kind == Kind::FloatArray) {
          std::string error;
          if (!lexer.SkipFloats(token.count, error)) Report(PlaceOf(token), "", error);
        }
        break;
    }
    lexer.Next(token);
  }
  // A source that fails ends the tokens just as a plain end of input does, so the difference is
  // looked up after the loop.
  if (!lexer.SourceFailure().empty()) {
    Report({lexer.Line(), lexer.Offset(), false}, "", lexer.SourceFailure());
  }
}

int RibParser::State::Parse(ByteSource& bytes, const char* name) {
  // errorCount runs on through the parser's life; the difference at the end is this input's share,
  // with that of any input parsed inside it.
  int before = errorCount;
  int outerMessages = inputMessages;
  inputMessages = 0;
  std::unique_ptr<Frame> nested;
  Frame* outer = frame;
  std::string outerSource = source;
  RibLocation outerLocation = location;
  // Reset before source is assigned, because the old pointer may lead into characters that the
  // assignment frees.
  location = {"", 0, 0};
  try {
    source = name ? name : "";
    location = {source.c_str(), 0, 0};
    if (outer == nullptr) {
      frame = &outermost;
    } else {
      nested.reset(new Frame);
      frame = nested.get();
    }
    RibLexer lexer(bytes, requestLimit);
    ReadRequests(lexer);
  } catch (const std::bad_alloc&) {
    GiveUp("out of memory");
  } catch (const std::length_error&) {
    GiveUp("out of memory");
  } catch (const std::exception& e) {
    GiveUp(e.what());
  }
  // Report and GiveUp count the messages they hold back, so the total can be given here.
  if (errors != nullptr && inputMessages > RibParser::messagesShown) {
    std::fprintf(errors, "%s: %d messages, only the first %d shown\n", source.c_str(),
                 inputMessages, RibParser::messagesShown);
  }
  // The outer input goes on with its own tally, so messages of a nested one do not use up its
  // allowance.
  inputMessages = outerMessages;
  frame = outer;
  // After an outermost input source and location stay as they are, and Location still tells the
  // last request. For a nested one the pointer is set again, as the restored string may keep its
  // characters elsewhere.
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

// Has an effect only while an unknown-request hook is set.
void RibParser::SetAllRequestsRaw(bool on) { state_->allRaw = on; }

void RibParser::SetRawWhen(std::function<bool(const char*, const char*)> which) {
  state_->rawWhen = std::move(which);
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

// The cap keeps counts and indices of numbers within uint32_t: 16 GiB less one byte is
// 17179869183, which at 4 bytes each leaves room for 4294967295 numbers, the largest such value.
void RibParser::SetRequestSizeLimit(size_t bytes) {
  constexpr size_t most = size_t{16} << 30;
  state_->requestLimit = bytes < most ? bytes : most - 1;
}

int RibParser::ParseFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    // Saved at once, since the string work below may change errno.
    int error = errno;
    state_->source = path;
    state_->Report({0, 0, false}, "", std::string("cannot open: ") + std::strerror(error));
    return 1;
  }
  int errors = ParseStream(file, path);
  // ParseStream leaves the file open for its caller to close, and its byte source is gone by now.
  std::fclose(file);
  return errors;
}

int RibParser::ParseStream(FILE* file, const char* source) {
  std::unique_ptr<ByteSource> bytes;
  try {
    bytes = Decompressing(FileSource(file));
  } catch (const std::bad_alloc&) {
    return state_->CannotStart(source);
  }
  return state_->Parse(*bytes, source);
}

// data must stay in place and unchanged until this returns, as the lexer may read it where it
// lies.
int RibParser::ParseBuffer(const void* data, size_t size, const char* source) {
  std::unique_ptr<ByteSource> bytes;
  try {
    bytes = Decompressing(MemorySource(data, size));
  } catch (const std::bad_alloc&) {
    return state_->CannotStart(source);
  }
  return state_->Parse(*bytes, source);
}

// The source pointer in the result leads into the parser's own string and holds only until the
// next input is parsed.
RibLocation RibParser::Location() const { return state_->location; }

int RibParser::ErrorCount() const { return state_->errorCount; }

// Between inputs there is no request, so a reference to a lasting empty list is returned. During
// one the reference leads into the current frame and follows its changes.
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
  // The position of the argument that holds the handle: first for ObjectBegin, second for the two
  // light requests. Any other name gives the argument count, which fails the test below and yields
  // an empty string, as does a request with too few arguments.
  const size_t at = r.name == "ObjectBegin"                                  ? 0
                    : r.name == "LightSource" || r.name == "AreaLightSource" ? 1
                                                                             : r.arguments.size();
  return at < r.arguments.size() ? r.HandleKey(at) : std::string();
}

}  // namespace quastor
