// quastor-rib stats: what each input holds, request by request kind, so that
// the heavy part of a scene shows.
#include <unistd.h>  // dup, close
#include <zlib.h>    // gzdopen, gzread: the uncompressed bytes, counted

#include <algorithm>  // sort
#include <cerrno>     // errno
#include <cstdio>     // printf, fopencookie
#include <cstring>    // strcmp, strerror
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "parser/rib_parser.h"
#include "ribtool/commands.h"
#include "ribtool/observing_context.h"
#include "ribtool/tool_io.h"
#include "symtab/declarations.h"  // Declaration

namespace quastor {
namespace {

// Tallies what each RIB input holds and prints it as text tables or as JSON. For each input, the
// command decompresses the bytes through a counting stream, and the parser turns that stream into
// requests. A context that draws nothing receives the requests and fills one record with counts,
// bytes, vertices and archive names. The context must be pointed at a fresh record before a parse
// and told the total size after it, because a request's bytes are known only once the next one
// begins or the input ends. Printing waits until all inputs are read.
struct InputStats {
  std::string name;
  long long bytes = 0;  // uncompressed
  long requests = 0;
  long frames = 0;
  // bytes adds up the distance from each request of this kind to the request after it, so whatever
  // stands between the two counts for the first.
  struct Kind {
    long count = 0;
    long long bytes = 0;
  };
  std::map<std::string, Kind> kinds;
  struct Primitive {
    long count = 0;
    // Stays 0 for a primitive that carries none of the position parameters P, Pw and Pz, as when a
    // Sphere is given by its radius; only its count then grows.
    long long vertices = 0;
  };
  std::map<std::string, Primitive> primitives;
  // (archive, request naming it) and how often.
  std::map<std::pair<std::string, std::string>, long> archives;
};

bool IsPrimitive(const char* request) {
  static const char* const primitives[] = {
      "Polygon",    "GeneralPolygon", "PointsPolygons", "PointsGeneralPolygons",
      "Patch",      "PatchMesh",      "NuPatch",        "Sphere",
      "Cone",       "Cylinder",       "Hyperboloid",    "Paraboloid",
      "Disk",       "Torus",          "Points",         "Curves",
      "SubdivisionMesh", "Blobby",    "Procedural",     "Geometry"};
  for (const char* p : primitives) {
    if (std::strcmp(p, request) == 0) return true;
  }
  return false;
}

// Counts what the parser hands it; forwards nothing.
class StatsContext final : public ObservingContext {
 public:
  StatsContext() : ObservingContext(nullptr) {}
  // Must come before each parse, with a record that stays in place until Finish. Clearing last_
  // keeps the first request of this input from being measured against an offset of the previous
  // one; lastOffset_ needs no reset, as it is read only while last_ is set.
  void Start(RibParser* parser, InputStats* stats) {
    parser_ = parser;
    stats_ = stats;
    last_.clear();
  }
  // A request the context has no operation for.
  void Unknown(const RawRequest& request) {
    // A version line is not counted, so its bytes fall to the request before it, or to no kind
    // when it comes first.
    if (request.name != "version") Count(request.name.c_str());
  }
  // At the end of the input: the last request runs to its end.
  void Finish(long long bytes) {
    stats_->bytes = bytes;
    // Bytes ahead of the first request belong to no kind, so the kinds can add up to less than the
    // total. With requests at offsets 100 and 140 and 200 bytes in all, the first gets 40, the
    // last 60, and the leading 100 show only in the total.
    if (!last_.empty()) stats_->kinds[last_].bytes += bytes - lastOffset_;
  }

  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    // The request is part of the key, so an archive named both here and by a delayed read gets two
    // rows. A null name is counted as an empty one.
    ++stats_->archives[{name != nullptr ? name : "", "ReadArchive"}];
    ObservingContext::ReadArchiveV(name, callback, n, tokens, values);
  }
  RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) override {
    const RtString* strings = static_cast<const RtString*>(data);
    // The data is an array of strings only for this subdivision function, so the function is
    // compared before strings[0] is read.
    if (subdivfunc == RiProcDelayedReadArchive && strings != nullptr && strings[0] != nullptr) {
      ++stats_->archives[{strings[0], "DelayedReadArchive"}];
    }
    ObservingContext::Procedural(data, bound, subdivfunc, freefunc);
  }

 protected:
  void BeforeRequest(const char* request, RtInt, const RtToken[]) override {
    Count(request);
    if (std::strcmp(request, "FrameBegin") == 0) ++stats_->frames;
    if (!IsPrimitive(request)) return;
    InputStats::Primitive& primitive = stats_->primitives[request];
    ++primitive.count;
    // Vertices come from the first parameter that is a position: 12 values of P make 4 vertices,
    // 12 of Pw make 3, and 12 of Pz make 12. The search stops there, so no primitive is counted
    // twice.
    for (const RibParameter& p : parser_->Parameters()) {
      if (p.declaration == nullptr) continue;
      const char* token = p.declaration->token;
      const size_t components = std::strcmp(token, "P") == 0    ? 3
                                : std::strcmp(token, "Pw") == 0 ? 4
                                : std::strcmp(token, "Pz") == 0 ? 1
                                                                : 0;
      if (components != 0) {
        primitive.vertices += static_cast<long long>(p.values / components);
        break;
      }
    }
  }

 private:
  void Count(const char* request) {
    const long long offset = parser_->Location().offset;
    // Closes the previous request at the point where this one is reported; this must happen before
    // last_ and lastOffset_ are overwritten below.
    if (!last_.empty()) stats_->kinds[last_].bytes += offset - lastOffset_;
    ++stats_->kinds[request].count;
    ++stats_->requests;
    last_ = request;
    lastOffset_ = offset;
  }

  RibParser* parser_ = nullptr;
  InputStats* stats_ = nullptr;
  // Empty until the first request of an input has been counted, which is what tells Count and
  // Finish that there is nothing to close.
  std::string last_;
  long long lastOffset_ = 0;
};

// A file read through zlib (which passes plain input through unchanged),
// counting the bytes it delivers: the size of the uncompressed input.
class CountedInput {
 public:
  // Leaves stream() null when the input cannot be set up, so the caller must check it before
  // parsing. The stream holds this object's address as its cookie, which is why copying is
  // deleted.
  explicit CountedInput(FILE* file) {
    // gzclose closes the descriptor it was given, so zlib gets a duplicate and the caller still
    // owns file. The two share one read position: nothing may have been read through file before,
    // or the bytes it buffered would be missed here.
    const int descriptor = dup(fileno(file));
    gz_ = descriptor >= 0 ? gzdopen(descriptor, "rb") : nullptr;
    if (gz_ == nullptr) {
      if (descriptor >= 0) close(descriptor);
      return;
    }
    // zlib accepts a buffer size only before the first read.
    gzbuffer(gz_, 1 << 17);
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
      auto* self = static_cast<CountedInput*>(cookie);
      // gzread takes an unsigned length but returns an int, so a request is capped at 1 GiB to
      // keep the result in range. A short read is fine, as stdio asks again.
      const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
      const int got = gzread(self->gz_, buffer, chunk);
      if (got < 0) return -1;
      self->bytes_ += got;
      return got;
    };
    stream_ = fopencookie(this, "rb", functions);
  }
  ~CountedInput() {
    // The stream reads through gz_, so it goes first. It has no close function of its own, so gz_
    // still has to be closed here.
    if (stream_ != nullptr) std::fclose(stream_);
    if (gz_ != nullptr) gzclose(gz_);
  }
  CountedInput(const CountedInput&) = delete;
  CountedInput& operator=(const CountedInput&) = delete;

  FILE* stream() const { return stream_; }
  long long bytes() const { return bytes_; }

 private:
  gzFile gz_ = nullptr;
  FILE* stream_ = nullptr;
  long long bytes_ = 0;
};

// Takes the entries by value, so the caller's map keeps its order by name and only the copy is
// rearranged.
template <typename Entry, typename Less>
std::vector<Entry> Sorted(std::vector<Entry> entries, Less less) {
  std::sort(entries.begin(), entries.end(), less);
  return entries;
}

std::vector<std::pair<std::string, InputStats::Kind>> KindsHeaviestFirst(const InputStats& s) {
  return Sorted(std::vector<std::pair<std::string, InputStats::Kind>>(s.kinds.begin(), s.kinds.end()),
                [](const std::pair<std::string, InputStats::Kind>& a,
                   const std::pair<std::string, InputStats::Kind>& b) {
                  // Equal sizes fall back to the name, so the same input prints in the same order
                  // each time.
                  if (a.second.bytes != b.second.bytes) return a.second.bytes > b.second.bytes;
                  return a.first < b.first;
                });
}

std::vector<std::pair<std::string, InputStats::Primitive>> PrimitivesHeaviestFirst(
    const InputStats& s) {
  return Sorted(
      std::vector<std::pair<std::string, InputStats::Primitive>>(s.primitives.begin(),
                                                                 s.primitives.end()),
      [](const std::pair<std::string, InputStats::Primitive>& a,
         const std::pair<std::string, InputStats::Primitive>& b) {
        if (a.second.vertices != b.second.vertices) return a.second.vertices > b.second.vertices;
        // Primitives without vertices all tie at 0, so among them the more frequent comes first.
        if (a.second.count != b.second.count) return a.second.count > b.second.count;
        return a.first < b.first;
      });
}

// The first column is as wide as the longest name in it, 24 at least.
void PrintRow(int width, const std::string& name, long long first, const long long* second) {
  std::printf("  %-*s %10lld", width, name.c_str(), first);
  // Archives have no second figure and pass null.
  if (second != nullptr) std::printf(" %12lld", *second);
  std::printf("\n");
}

void PrintTable(const InputStats& s) {
  std::printf("%s: %lld bytes, %ld requests, %ld frames\n", s.name.c_str(), s.bytes, s.requests,
              s.frames);
  auto archiveName = [](const std::pair<std::string, std::string>& archive) {
    return archive.first + " (" + archive.second + ")";
  };
  // Primitive names need no measuring: BeforeRequest counts each of them as a request kind too, so
  // the loop over kinds has covered them.
  size_t width = 24;
  for (const auto& k : s.kinds) width = std::max(width, k.first.size());
  for (const auto& a : s.archives) width = std::max(width, archiveName(a.first).size());
  // The * in a printf format takes an int, not a size_t.
  const int w = static_cast<int>(width);
  std::printf("  %-*s %10s %12s\n", w, "request", "count", "bytes");
  for (const auto& k : KindsHeaviestFirst(s)) PrintRow(w, k.first, k.second.count, &k.second.bytes);
  if (!s.primitives.empty()) {
    std::printf("  %-*s %10s %12s\n", w, "primitive", "count", "vertices");
    for (const auto& p : PrimitivesHeaviestFirst(s)) {
      PrintRow(w, p.first, p.second.count, &p.second.vertices);
    }
  }
  if (!s.archives.empty()) {
    std::printf("  %-*s %10s\n", w, "archive", "count");
    for (const auto& a : s.archives) PrintRow(w, archiveName(a.first), a.second, nullptr);
  }
}

// text as a JSON string: quotes and backslashes escaped, control
// characters and bytes that are not UTF-8 as \u escapes (such a byte read
// as Latin-1), so that the document is always valid.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  char escape[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A whole UTF-8 sequence passes; anything else is escaped byte by byte.
      const size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
      // Bytes from 0xf5 up get length 3 from the chain above and are turned down here; stray
      // continuation bytes and 0xc0 or 0xc1 get 0. The length is checked against the end of the
      // text before any following byte is read.
      bool whole = length > 0 && i + length <= text.size() && c < 0xf5;
      for (size_t k = 1; whole && k < length; ++k) {
        whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
      }
      if (whole) {
        out.append(text, i, length);
        // The loop's own increment steps over the last byte of the sequence.
        i += length - 1;
      } else {
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
      }
    }
  }
  return out + "\"";
}

void PrintJson(const std::vector<InputStats>& all) {
  std::printf("{\"inputs\": [");
  for (size_t i = 0; i < all.size(); ++i) {
    const InputStats& s = all[i];
    std::printf("%s\n  {\"name\": %s, \"bytes\": %lld, \"requests\": %ld, \"frames\": %ld,\n",
                i > 0 ? "," : "", JsonString(s.name).c_str(), s.bytes, s.requests, s.frames);
    std::printf("   \"requestKinds\": [");
    // Printed before each entry and set to a comma after the first, so no comma trails and an
    // empty list stays valid.
    const char* separator = "";
    for (const auto& k : KindsHeaviestFirst(s)) {
      std::printf("%s\n    {\"request\": %s, \"count\": %ld, \"bytes\": %lld}", separator,
                  JsonString(k.first).c_str(), k.second.count, k.second.bytes);
      separator = ",";
    }
    std::printf("],\n   \"primitives\": [");
    separator = "";
    for (const auto& p : PrimitivesHeaviestFirst(s)) {
      std::printf("%s\n    {\"request\": %s, \"count\": %ld, \"vertices\": %lld}", separator,
                  JsonString(p.first).c_str(), p.second.count, p.second.vertices);
      separator = ",";
    }
    std::printf("],\n   \"archives\": [");
    separator = "";
    for (const auto& a : s.archives) {
      std::printf("%s\n    {\"name\": %s, \"request\": %s, \"count\": %ld}", separator,
                  JsonString(a.first.first).c_str(), JsonString(a.first.second).c_str(), a.second);
      separator = ",";
    }
    std::printf("]}");
  }
  std::printf("\n]}\n");
}

}  // namespace

// argv holds only the arguments of the command, since the loop starts at 0. Returns 0, exitFound
// when the parser had something to report, or exitUsage for a bad option, an input that could not
// be opened or set up, or a failed write of the report.
int Stats(int argc, char** argv) {
  bool json = false;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--json") == 0) {
      json = true;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for stats");
    } else {
      names.push_back(argument);
    }
  }
  if (names.empty()) names.push_back("-");
  std::vector<InputStats> all;
  // Declared before the parser, as is context, so both outlive the parser that refers to them.
  CountedErrors messages;
  StatsContext context;
  RibParser parser(context);
  parser.SetRequestSizeLimit(ToolRequestSizeLimit());
  parser.SetErrorStream(messages.stream());
  parser.SetCommentHook([](const char*, const char*) {});
  parser.SetUnknownRequestHook([&](const RawRequest& request) { context.Unknown(request); });
  // Kept back until the report has been flushed, so these messages follow it instead of landing in
  // its middle.
  std::vector<std::string> unopened;
  for (const char* name : names) {
    FILE* file = OpenInput(name);
    if (file == nullptr) {
      unopened.push_back(std::string("quastor-rib: cannot open ") + name + ": " +
                         std::strerror(errno) + "\n");
      continue;
    }
    all.emplace_back();
    all.back().name = name;
    {
      CountedInput counted(file);
      // Growing the vector may move earlier records, so the context gets the new address each
      // time; nothing is added again until this input is finished.
      context.Start(&parser, &all.back());
      if (counted.stream() == nullptr) {
        unopened.push_back(std::string("quastor-rib: cannot read ") + name + "\n");
        // Takes the empty record back out, so the report lists only inputs that were parsed.
        all.pop_back();
      } else {
        parser.ParseStream(counted.stream(), name);
        // The count is complete only once the parser has drawn the stream to its end.
        context.Finish(counted.bytes());
      }
    }
    if (file != stdin) std::fclose(file);
  }
  if (json) {
    PrintJson(all);
  } else {
    for (const InputStats& s : all) PrintTable(s);
  }
  // Output is buffered, so a full disk may show only at this flush.
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  for (const std::string& message : unopened) std::fputs(message.c_str(), stderr);
  // Outranks exitFound: a report that is incomplete or was not written gives 2 even when the
  // inputs that were read had errors as well.
  if (!unopened.empty() || !written) return exitUsage;
  // Lines catches warnings too, which reach the message stream without having to be counted as
  // errors.
  return parser.ErrorCount() > 0 || messages.Lines() > 0 ? exitFound : 0;
}

}  // namespace quastor
