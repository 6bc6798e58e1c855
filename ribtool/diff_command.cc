// quastor-rib diff: two RIB streams compared request by request. Each
// input is read by a child process of its own, which hands its requests,
// read raw, through a pipe; the two are compared as they come, so memory
// follows the largest request, not the inputs. (The parser's declarations
// are process-wide: two parsers in one process would need turns.)
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, pipe, _exit

#include <cerrno>    // errno
#include <cstdint>   // uint32_t, int64_t: the records of the pipe
#include <cstdio>    // FILE, fdopen, fread, fwrite
#include <cstdlib>   // strtod, strtol
#include <cstring>   // strcmp, strerror
#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "ribtool/commands.h"
#include "ribtool/observing_context.h"
#include "ribtool/request_compare.h"
#include "ribtool/tool_io.h"

namespace quastor {
namespace {

// One request as it travels through the pipe: its values held here, and
// the request as views of them.
struct Entry {
  struct Value {
    RibValue::Kind kind;
    std::vector<RtInt> ints;
    std::vector<RtFloat> floats;
    std::vector<std::string> strings;
    std::vector<RtString> stringPointers;
  };
  std::vector<Value> values;
  std::vector<RibValue> views;
  RawRequest request;
  long line;
  long long offset;
};

void Put(FILE* out, const void* bytes, size_t size) {
  if (size > 0) std::fwrite(bytes, 1, size, out);  // an empty vector's data may be null
}
void PutCount(FILE* out, size_t count) {
  const uint32_t n = static_cast<uint32_t>(count);
  Put(out, &n, sizeof n);
}
void PutString(FILE* out, const std::string& text) {
  PutCount(out, text.size());
  Put(out, text.data(), text.size());
}

void PutEntry(FILE* out, const RawRequest& request, const RibLocation& where) {
  std::fputc('R', out);
  PutString(out, request.name);
  const int64_t line = where.line, offset = where.offset;
  Put(out, &line, sizeof line);
  Put(out, &offset, sizeof offset);
  PutCount(out, request.arguments.size());
  for (const RibValue& value : request.arguments) {
    std::fputc(static_cast<int>(value.kind), out);
    PutCount(out, value.ints.size());
    Put(out, value.ints.data(), value.ints.size() * sizeof(RtInt));
    PutCount(out, value.floats.size());
    Put(out, value.floats.data(), value.floats.size() * sizeof(RtFloat));
    PutCount(out, value.strings.size());
    for (RtString s : value.strings) PutString(out, s);
  }
}

bool Get(FILE* in, void* bytes, size_t size) { return std::fread(bytes, 1, size, in) == size; }
bool GetCount(FILE* in, size_t* count) {
  uint32_t n;
  if (!Get(in, &n, sizeof n)) return false;
  *count = n;
  return true;
}
bool GetString(FILE* in, std::string* text) {
  size_t size;
  if (!GetCount(in, &size)) return false;
  text->resize(size);
  return size == 0 || Get(in, &(*text)[0], size);
}

// False at the end of the requests (or of a pipe cut short).
bool GetEntry(FILE* in, Entry* entry) {
  if (std::fgetc(in) != 'R') return false;
  RawRequest& r = entry->request;
  int64_t line, offset;
  size_t arguments;
  if (!GetString(in, &r.name) || !Get(in, &line, sizeof line) || !Get(in, &offset, sizeof offset) ||
      !GetCount(in, &arguments)) {
    return false;
  }
  entry->line = static_cast<long>(line);
  entry->offset = offset;
  entry->values.resize(arguments);
  for (Entry::Value& value : entry->values) {
    const int kind = std::fgetc(in);
    if (kind == EOF) return false;
    value.kind = static_cast<RibValue::Kind>(kind);
    size_t n;
    if (!GetCount(in, &n)) return false;
    value.ints.resize(n);
    if (n > 0 && !Get(in, value.ints.data(), n * sizeof(RtInt))) return false;
    if (!GetCount(in, &n)) return false;
    value.floats.resize(n);
    if (n > 0 && !Get(in, value.floats.data(), n * sizeof(RtFloat))) return false;
    if (!GetCount(in, &n)) return false;
    value.strings.resize(n);
    for (std::string& s : value.strings) {
      if (!GetString(in, &s)) return false;
    }
  }
  entry->views.clear();
  for (Entry::Value& value : entry->values) {
    value.stringPointers.clear();
    for (const std::string& s : value.strings) value.stringPointers.push_back(s.c_str());
    RibValue view;
    view.kind = value.kind;
    view.ints = {value.ints.data(), value.ints.size()};
    view.floats = {value.floats.data(), value.floats.size()};
    view.strings = {value.stringPointers.data(), value.stringPointers.size()};
    entry->views.push_back(view);
  }
  r.arguments = RibValueList(entry->views);
  return true;
}

// The parser needs a context; with every request raw, none of its
// operations is ever called.
class NoOperations final : public ObservingContext {
 public:
  NoOperations() : ObservingContext(nullptr) {}

 protected:
  void BeforeRequest(const char*, RtInt, const RtToken[]) override {}
};

// A child process reading one input into a pipe.
class RequestReader {
 public:
  RequestReader() = default;
  RequestReader(const RequestReader&) = delete;
  RequestReader& operator=(const RequestReader&) = delete;
  ~RequestReader() { Finish(); }

  // False, with a message printed, when the input cannot be opened.
  bool Start(const char* name) {
    name_ = name;
    FILE* file = OpenInput(name);
    if (file == nullptr) {
      std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", name, std::strerror(errno));
      return false;
    }
    int ends[2];
    if (pipe(ends) != 0) {
      std::fprintf(stderr, "quastor-rib: cannot read %s: %s\n", name, std::strerror(errno));
      if (file != stdin) std::fclose(file);
      return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    child_ = fork();
    if (child_ == 0) {
      close(ends[0]);
      FILE* out = fdopen(ends[1], "wb");
      NoOperations none;
      RibParser parser(none);
      parser.SetRequestSizeLimit(ToolRequestSizeLimit());
      parser.SetAllRequestsRaw(true);
      parser.SetCommentHook([](const char*, const char*) {});
      parser.SetUnknownRequestHook([&](const RawRequest& request) {
        if (request.name != "version") PutEntry(out, request, parser.Location());
      });
      const int errors = parser.ParseStream(file, name);
      std::fputc('E', out);
      const bool written = std::fclose(out) == 0;
      std::fflush(stderr);
      _exit(errors > 0 || !written ? exitFound : 0);
    }
    if (file != stdin) std::fclose(file);
    close(ends[1]);
    if (child_ < 0) {
      close(ends[0]);
      std::fprintf(stderr, "quastor-rib: cannot read %s: %s\n", name, std::strerror(errno));
      return false;
    }
    in_ = fdopen(ends[0], "rb");
    return in_ != nullptr;
  }
  bool Next(Entry* entry) { return in_ != nullptr && GetEntry(in_, entry); }
  // Waits for the child: whether it read its input whole and without errors.
  bool Finish() {
    if (in_ != nullptr) {
      // Drained, so that the child is not left blocked on a full pipe.
      char chunk[4096];
      while (std::fread(chunk, 1, sizeof chunk, in_) > 0) {
      }
      std::fclose(in_);
      in_ = nullptr;
    }
    if (child_ <= 0) return false;
    int status;
    const bool waited = waitpid(child_, &status, 0) == child_;
    child_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  const char* name() const { return name_; }

 private:
  const char* name_ = "";
  pid_t child_ = -1;
  FILE* in_ = nullptr;
};

std::string Where(const char* name, const Entry& entry) {
  if (entry.line > 0) return std::string(name) + ":" + std::to_string(entry.line);
  return std::string(name) + ": byte " + std::to_string(entry.offset);
}

}  // namespace

int Diff(int argc, char** argv) {
  double tolerance = 0;
  long most = 10;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--tolerance") == 0) {
      if (i + 1 == argc) return UsageError("--tolerance needs a number");
      char* end;
      tolerance = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(tolerance >= 0) || tolerance > 1e300) {
        return UsageError(std::string("--tolerance takes a number 0 or more, not ") + argv[i]);
      }
    } else if (std::strcmp(argument, "--max") == 0) {
      if (i + 1 == argc) return UsageError("--max needs a number");
      char* end;
      most = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || most < 0) {
        return UsageError(std::string("--max takes a number 0 or more, not ") + argv[i]);
      }
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for diff");
    } else {
      names.push_back(argument);
    }
  }
  if (names.size() != 2) return UsageError("diff compares two inputs");
  if (std::strcmp(names[0], "-") == 0 && std::strcmp(names[1], "-") == 0) {
    return UsageError("diff reads standard input once: one of the inputs must be a file");
  }
  RequestReader a, b;
  if (!a.Start(names[0]) || !b.Start(names[1])) return exitUsage;
  long differing = 0;
  Entry x, y;
  for (;;) {
    const bool more = a.Next(&x), moreB = b.Next(&y);
    if (!more && !moreB) break;
    std::string report;
    if (more && moreB) {
      std::string difference;
      if (SameRequest(x.request, y.request, tolerance, &difference)) continue;
      report = Where(a.name(), x) + ": " + Where(b.name(), y) + ": " + x.request.name + ": " +
               (x.request.name != y.request.name ? "against " + y.request.name : difference);
    } else if (more) {
      report = Where(a.name(), x) + ": " + b.name() + " ends: " + x.request.name;
    } else {
      report = std::string(a.name()) + " ends: " + Where(b.name(), y) + ": " + y.request.name;
    }
    if (++differing <= most) std::printf("%s\n", report.c_str());
    // One stream ended: the rest of the other is one difference.
    if (!more || !moreB) break;
  }
  if (differing > most) std::printf("and %ld more differing requests\n", differing - most);
  const bool readA = a.Finish(), readB = b.Finish();
  if (std::fflush(stdout) != 0) return exitUsage;
  if (!readA || !readB) return exitUsage;
  return differing > 0 ? exitFound : 0;
}

}  // namespace quastor
