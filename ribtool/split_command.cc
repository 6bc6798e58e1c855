// quastor-rib split: one file per frame. The requests outside frames are
// kept, as the writer writes them in the binary encoding (exact floats), in
// a scratch file; each frame's file starts with them, replayed, so that
// every file is a whole stream: what came before the first frame, and what
// came between the frames before this one, then the frame itself.
// Requests after the last frame belong to no frame and are not written.
#include <fcntl.h>   // open
#include <unistd.h>  // lseek, dup, close, unlink

#include <cerrno>   // errno
#include <cstdio>   // FILE, fdopen
#include <cstdlib>  // strtol, mkstemp, getenv
#include <cstring>  // strcmp, strerror
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "ribtool/commands.h"
#include "ribtool/frame_pattern.h"
#include "ribtool/observing_context.h"
#include "ribtool/raw_request_writer.h"
#include "ribtool/rib_copy.h"
#include "ribtool/tool_io.h"

namespace quastor {
namespace {

std::unique_ptr<RibWriter> OpenWriter(const std::string& path, bool binary) {
  // The encoding travels as a one-entry parameter list, 1 for binary and 0 for ASCII. A null
  // result means the file could not be opened.
  RtInt encoding = binary;
  RtToken tokens[] = {const_cast<RtToken>("binary")};
  RtPointer values[] = {&encoding};
  return RibWriter::TryOpen(const_cast<RtToken>(path.c_str()), 1, tokens, values);
}

// Steers one parse into many files by changing the target: outside_ between frames, frameWriter_
// inside a frame being written, and none inside a frame that is skipped or could not be started.
// current_ names the same writer for the parser hooks, which write without going through an
// operation, so a change of target needs the matching change of current_.
class SplitContext final : public ObservingContext {
 public:
  SplitContext(const FramePattern& pattern, bool binary, bool onlyOne, long only,
               const char* input, FILE* errors)
      : ObservingContext(nullptr),
        pattern_(pattern),
        binary_(binary),
        onlyOne_(onlyOne),
        only_(only),
        input_(input),
        errors_(errors) {}
  ~SplitContext() override {
    // The writer goes before the file it writes to is removed. An empty scratchPath_ means that no
    // scratch file was made.
    outside_.reset();
    if (!scratchPath_.empty()) unlink(scratchPath_.c_str());
    if (scratchRead_ >= 0) close(scratchRead_);
  }
  SplitContext(const SplitContext&) = delete;
  SplitContext& operator=(const SplitContext&) = delete;

  // Opens the scratch file the requests outside frames go to.
  bool Open() {
    const char* directory = std::getenv("TMPDIR");
    std::string path = std::string(directory != nullptr && directory[0] ? directory : "/tmp") +
                       "/quastor-rib-split.XXXXXX";
    // mkstemp replaces the X's in place, so path holds the real name afterwards.
    const int descriptor = mkstemp(&path[0]);
    if (descriptor < 0) {
      std::fprintf(stderr, "quastor-rib: cannot make a scratch file in %s: %s\n",
                   path.substr(0, path.rfind('/')).c_str(), std::strerror(errno));
      return false;
    }
    // Recorded before the writer is opened, so that the destructor removes the file even if that
    // fails.
    scratchPath_ = path;
    // The scratch file is open twice: this descriptor reads it back for each frame, while outside_
    // goes on writing to it.
    scratchRead_ = descriptor;
    outside_ = OpenWriter(path, true);
    if (outside_ == nullptr) {
      std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
      return false;
    }
    SetTarget(outside_.get());
    current_ = outside_.get();
    return true;
  }

  // After the input: whether every frame asked for was written; says why not.
  bool Finish() {
    bool good = !failed_;
    // Input that ends inside a frame leaves its file uncommitted, so no partial frame is kept.
    if (inFrame_) {
      std::fprintf(stderr, "quastor-rib: %s: frame %ld has no FrameEnd: not written\n", input_,
                   frame_);
      DropFrame();
      good = false;
    }
    // frames_ counts skipped frames too. With --frame 7 and an input holding frames 1 and 2, it is
    // 2 while written_ is empty, which gives the second message.
    if (frames_ == 0) {
      std::fprintf(stderr, "quastor-rib: %s has no frames\n", input_);
      good = false;
    } else if (onlyOne_ && written_.empty()) {
      std::fprintf(stderr, "quastor-rib: %s has no frame %ld\n", input_, only_);
      good = false;
    }
    return good;
  }

  // Whether a frame's file could not be opened (the status is then 2).
  bool unopened() const { return unopened_; }

  // Whether anything of the input has come yet.
  bool started = false;

  // What reaches the writer of the moment other than through an operation.
  RibWriter* current() const { return current_; }

  RtVoid FrameBegin(RtInt frame) override {
    if (inFrame_) {  // not allowed, and so part of the frame open
      ObservingContext::FrameBegin(frame);
      return;
    }
    inFrame_ = true;
    ++frames_;
    frame_ = frame;
    // The target is cleared first, so that a frame not asked for, or one StartFrame gives up on,
    // does not run into the outside requests.
    current_ = nullptr;
    SetTarget(nullptr);
    if (!onlyOne_ || frame == only_) StartFrame();
    // Forwarded after StartFrame, so that FrameBegin follows the replayed head in the frame's
    // file.
    ObservingContext::FrameBegin(frame);
  }
  RtVoid FrameEnd() override {
    // Forwarded while the frame's writer is still the target; EndFrame closes that writer.
    ObservingContext::FrameEnd();
    if (!inFrame_) return;
    inFrame_ = false;
    EndFrame();
    SetTarget(outside_.get());
    current_ = outside_.get();
  }
  // A "rib" option stays a request: the encoding is the command line's.
  RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    // Set here because the "rib" branch below does not call the base operation.
    started = true;
    if (!IsRibOptionName(name)) {
      ObservingContext::OptionV(name, n, tokens, values);
    } else if (current_ != nullptr) {
      current_->WriteListStatement("Option", StatementName(name), 0, n, tokens, values);
    }
  }

 protected:
  void BeforeRequest(const char*, RtInt, const RtToken[]) override { started = true; }

 private:
  void StartFrame() {
    // Each early return below leaves current_ null: the frame's requests are still parsed but
    // reach no file, and parsing goes on to the next frame.
    const std::string name = pattern_.Name(frame_);
    // The name is entered before the file is opened, so written_ also holds frames that failed,
    // and Finish does not report those as absent.
    if (!written_.insert(name).second) {
      std::fprintf(stderr, "quastor-rib: %s: a second frame %ld: not written over %s\n", input_,
                   frame_, name.c_str());
      failed_ = true;
      return;
    }
    if (SameFile(name.c_str(), input_)) {
      std::fprintf(stderr, "quastor-rib: the output %s is also the input\n", name.c_str());
      failed_ = true;
      return;
    }
    file_.reset(new OutputFile);
    if (!file_->Open(name.c_str())) {
      file_.reset();
      failed_ = true;
      // Kept apart from failed_ because it leads Split to a different exit status.
      unopened_ = true;
      return;
    }
    frameWriter_ = OpenWriter(AsFilePath(file_->path().c_str()), binary_);
    if (frameWriter_ == nullptr) {
      std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", name.c_str(), std::strerror(errno));
      DropFrame();
      failed_ = true;
      return;
    }
    // The requests outside frames so far, as the head of this file.
    outside_->FlushStream();
    // fclose below closes the duplicate, and scratchRead_ stays open for the next frame.
    const int descriptor = dup(scratchRead_);
    FILE* scratch = descriptor >= 0 ? fdopen(descriptor, "rb") : nullptr;
    if (scratch == nullptr) {
      if (descriptor >= 0) close(descriptor);
      std::fprintf(stderr, "quastor-rib: cannot read back %s\n", scratchPath_.c_str());
      DropFrame();
      failed_ = true;
      return;
    }
    // A duplicated descriptor shares its offset with the original, so without this the second
    // frame's replay would start where the first one's stopped.
    lseek(descriptor, 0, SEEK_SET);
    // The head carries the input's name, so messages from the replay name the user's file and not
    // the scratch file.
    const RibInput head = {scratch, input_};
    // CopyRib drops the scratch file's own header, as frameWriter_ has its own. Errors here mark
    // the run as failed, but the frame is still written.
    if (CopyRib(*frameWriter_, nullptr, &head, 1, errors_) > 0) failed_ = true;
    std::fclose(scratch);
    current_ = frameWriter_.get();
    SetTarget(frameWriter_.get());
  }
  void EndFrame() {
    // Without a writer the frame was skipped or never started, and there is nothing to commit.
    if (frameWriter_ == nullptr) return;
    bool written = !OutputFailed(*frameWriter_);
    // Close stands on the left so that it runs even when an earlier write failed.
    written = frameWriter_->Close() && written;
    frameWriter_.reset();
    // Commit is reached only if all output and the close succeeded; otherwise the reset below
    // discards the file.
    if (!written || !file_->Commit()) {
      failed_ = true;
    }
    file_.reset();
  }
  void DropFrame() {
    frameWriter_.reset();
    file_.reset();  // the unfinished file goes
    current_ = nullptr;
  }

  // Borrowed, like input_ and errors_: all three must outlive this object.
  const FramePattern& pattern_;
  const bool binary_;
  const bool onlyOne_;
  // Means something only when onlyOne_ is set, since 0 and negative numbers are valid frames.
  const long only_;
  const char* input_;
  FILE* errors_;
  std::string scratchPath_;
  int scratchRead_ = -1;
  std::unique_ptr<RibWriter> outside_;
  std::unique_ptr<RibWriter> frameWriter_;
  std::unique_ptr<OutputFile> file_;
  RibWriter* current_ = nullptr;
  bool inFrame_ = false;
  long frame_ = 0;
  long frames_ = 0;
  bool failed_ = false;
  bool unopened_ = false;
  // File names, not frame numbers, so frames that map to the same name are caught.
  std::set<std::string> written_;
};

}  // namespace

int Split(int argc, char** argv) {
  // -1 means neither option was given, so that repeating one is accepted but mixing them is not.
  // Left at -1, the output is ASCII.
  int binary = -1;
  const char* patternText = "frame.%04d.rib";
  bool onlyOne = false;
  long only = 0;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--ascii") == 0 || std::strcmp(argument, "--binary") == 0) {
      const int wanted = argument[2] == 'b';
      if (binary >= 0 && binary != wanted)
        return UsageError("--ascii and --binary exclude each other");
      binary = wanted;
    } else if (std::strcmp(argument, "-o") == 0) {
      if (i + 1 == argc) return UsageError("-o needs a file name pattern");
      patternText = argv[++i];
    } else if (std::strcmp(argument, "--frame") == 0) {
      if (i + 1 == argc) return UsageError("--frame needs a number");
      char* end;
      errno = 0;
      only = std::strtol(argv[++i], &end, 10);
      // Rejects an empty argument, trailing text as in "12x", and values outside a 32-bit integer,
      // the range FrameBegin can deliver.
      if (end == argv[i] || *end != '\0' || errno != 0 || only < -2147483647 - 1 ||
          only > 2147483647) {
        return UsageError(std::string("--frame takes a frame number, not ") + argv[i]);
      }
      onlyOne = true;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for split");
    } else {
      // A lone "-" also lands here and names standard input.
      names.push_back(argument);
    }
  }
  if (names.size() > 1) return UsageError("split reads one input");
  const char* input = names.empty() ? "-" : names[0];
  FramePattern pattern;
  std::string problem;
  if (!pattern.Parse(patternText, &problem)) {
    return UsageError(std::string("-o takes a pattern with one %d for the frame number (as ") +
                      "frame.%04d.rib), but " + patternText + ": " + problem);
  }
  FILE* file = OpenInput(input);
  if (file == nullptr) {
    std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", input, std::strerror(errno));
    return exitUsage;
  }
  // Declared outside the block because its lines are counted after the context and parser are
  // gone.
  CountedErrors messages;
  bool good, unopened;
  int errors;
  {
    SplitContext context(pattern, binary > 0, onlyOne, only, input, messages.stream());
    if (!context.Open()) {
      if (file != stdin) std::fclose(file);
      return exitUsage;
    }
    StandardErrorThrough counted(messages.stream());
    RibParser parser(context);
    parser.SetRequestSizeLimit(ToolRequestSizeLimit());
    parser.SetErrorStream(messages.stream());
    parser.SetSurplusValuesReported(true);
    parser.SetUnknownRequestHook([&](const RawRequest& request) {
      // Set even for "version", so that a header line after it is no longer taken for the opening
      // one.
      context.started = true;
      if (request.name == "version" || context.current() == nullptr) return;
      WriteRawRequest(*context.current(), request);
    });
    parser.SetCommentHook([&](const char* type, const char* text) {
      const bool structure = type[0] == 's';
      // Read before it is set: only a comment that comes before everything else can be the input's
      // header.
      const bool first = !context.started;
      context.started = true;
      // Each file has its own header line.
      if (first && structure && std::strcmp(text, "RenderMan RIB-Structure 1.0") == 0) return;
      RibWriter* writer = context.current();
      // Comments inside a frame that is not being written are dropped with it.
      if (writer == nullptr) return;
      writer->WriteText(structure ? "##" : "# ");
      writer->WriteText(text);
      writer->WriteText("\n");
    });
    errors = parser.ParseStream(file, input);
    // Must follow the parse, since only then is a frame still open known to lack its FrameEnd.
    good = context.Finish();
    unopened = context.unopened();
  }
  if (file != stdin) std::fclose(file);
  // A file that could not be opened outranks the other failures.
  if (unopened) return exitUsage;
  if (!good) return exitFound;
  // A line in messages is enough for exitFound, even when the parser counted no error.
  return errors > 0 || messages.Lines() > 0 ? exitFound : 0;
}

}  // namespace quastor
