// RibWriter's life: destinations, the header, and closing.
#include "rib/rib_writer.h"

#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS, WIFSIGNALED, WTERMSIG

#include <cerrno>   // errno, EINTR, ENOMEM
#include <cstdarg>  // va_list: ReportOnce
#include <cstdio>   // popen, pclose, fputs, fprintf, stdout, stderr
#include <cstdlib>  // exit
#include <cstring>  // strcmp, strerror
#include <new>      // nothrow

#include "common/vararg_lists.h"  // CollectParamList: the options of the vararg constructor
#include "rib/diagnostics.h"
#include "rib/output_sink.h"
#include "symtab/standard_names.h"  // IsRendererName
#include "symtab/tokens.h"

namespace quastor {

void ApplyEncodingOptions(RtInt n, const RtToken tokens[], const RtPointer values[], int* binary) {
  for (RtInt i = 0; i < n; ++i) {
    if (tokens[i] == nullptr || values[i] == nullptr) continue;
    if (std::strcmp(tokens[i], "binary") == 0) {
      *binary = *static_cast<const RtInt*>(values[i]);
    } else if (std::strcmp(tokens[i], "format") == 0) {
      RtString format = *static_cast<const RtString*>(values[i]);
      *binary = format != nullptr && std::strcmp(format, "binary") == 0;
    }
  }
}

RibWriter::RibWriter(RtToken destinationName, ...) {
  RtToken tokens[maxParamPairs];
  RtPointer values[maxParamPairs];
  va_list args;
  va_start(args, destinationName);
  RtInt n = CollectParamList(args, tokens, values);
  va_end(args);
  Open(destinationName, n, tokens, values, true);
}

RibWriter::RibWriter(RtToken destinationName, RtInt n, RtToken tokens[], RtPointer values[]) {
  Open(destinationName, n, tokens, values, true);
}

RibWriter::RibWriter(NoExit, RtToken destinationName, RtInt n, RtToken tokens[],
                     RtPointer values[]) {
  Open(destinationName, n, tokens, values, false);
}

std::unique_ptr<RibWriter> RibWriter::TryOpen(RtToken destinationName, RtInt n, RtToken tokens[],
                                              RtPointer values[]) {
  std::unique_ptr<RibWriter> writer(new (std::nothrow)
                                        RibWriter(NoExit{}, destinationName, n, tokens, values));
  if (writer == nullptr) {
    errno = ENOMEM;
  } else if (writer->sink_ == nullptr) {
    int error = errno;
    writer.reset();
    errno = error;
  }
  return writer;
}

void RibWriter::Open(RtToken name, RtInt n, RtToken tokens[], RtPointer values[],
                     bool exitOnFailure) {
  ApplyEncodingOptions(n, tokens, values, &binaryEncoding);
  if (name != nullptr) destination = InternToken(name);
  if (name != nullptr && destination == nullptr) return;  // no memory: nothing opened

  // Text and binary streams are the same here, so renderer pipes and
  // "|command" pipes open alike. Every destination is opened close-on-exec
  // ("e"): no other program, be it a later pipe's command or a shell the
  // client starts, inherits a context's file or holds its pipe open, which
  // would keep the command from seeing the end of its input.
  // A message says why an open failed; the first words are the ones a
  // destination that cannot be opened always printed.
  if (destination == nullptr) {
    sink_ = OutputSink::OpenStream(stdout);
    if (sink_ == nullptr) {
      if (!exitOnFailure) return;
      std::fprintf(stderr, "Error writing standard output: %s\n", std::strerror(errno));
      std::exit(1);
    }
  } else if (IsRendererName(destination) || destination[0] == '|') {
    if (destination[0] == '|') ++destination;
    FILE* pipe;
    do {
      errno = 0;
      pipe = popen(destination, "we");
    } while (pipe == nullptr && errno == EINTR);
    if (pipe != nullptr) {
      sink_ = OutputSink::OpenPipe(pipe);
      if (sink_ == nullptr) {
        int error = errno;
        pclose(pipe);
        errno = error;
      }
    }
    if (sink_ == nullptr) {
      if (!exitOnFailure) return;
      if (errno != 0) {
        std::fprintf(stderr, "Error opening pipe to %s: %s\n", destination, std::strerror(errno));
      } else {
        std::fprintf(stderr, "Error opening pipe to %s\n", destination);
      }
      std::exit(1);
    }
    pipe_ = pipe;
    isPipe = true;
  } else {
    sink_ = OutputSink::OpenFile(destination);
    if (sink_ == nullptr) {
      if (!exitOnFailure) return;
      std::fprintf(stderr, "Error making RIB file: bad filename: %s\n", std::strerror(errno));
      std::exit(1);
    }
  }

  Start();
}

void RibWriter::Start() {
  WriteText("##RenderMan RIB-Structure 1.0\nversion 3.03\n");
  hasStandardDeclarations_ = DeclareStandardTokens(declarations_);
}

std::unique_ptr<RibWriter> RibWriter::TryOpenDescriptor(int descriptor, RtToken name, RtInt n,
                                                        RtToken tokens[], RtPointer values[]) {
  std::unique_ptr<RibWriter> writer(new (std::nothrow) RibWriter(Unopened{}));
  if (writer == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  ApplyEncodingOptions(n, tokens, values, &writer->binaryEncoding);
  writer->destination = name != nullptr ? InternToken(name) : nullptr;
  writer->sink_ = name != nullptr && writer->destination == nullptr
                      ? nullptr
                      : OutputSink::OpenDescriptor(descriptor);
  if (writer->sink_ == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  writer->Start();
  return writer;
}

RibWriter::~RibWriter() { Close(); }

void RibOutput::ReportOnce(const char* format, ...) {
  RiLastError = RIE_SYSTEM;
  if (streamFailed) return;
  streamFailed = true;
  va_list args;
  va_start(args, format);
  ReportWriterErrorV(format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A command's exit status is reported before a failed write into its pipe:
// a command that ended early is the cause of the write failing.
bool RibWriter::Close() {
  if (sink_ == nullptr) return !streamFailed;
  WriteText("\n");
  FILE* pipe = nullptr;
  const int error = sink_->Close(&pipe);
  sink_ = nullptr;
  if (pipe != nullptr) ClosePipe();
  if (error != 0) ReportWriteFailure(error);
  return !streamFailed;
}

void RibOutput::ClosePipe() {
  int status;
  do {
    status = pclose(pipe_);
  } while (status == -1 && errno == EINTR);
  pipe_ = nullptr;
  if (status == -1) {
    ReportOnce("waiting for command \"%s\" failed: %s", destination, std::strerror(errno));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    ReportOnce("command \"%s\" ended with exit status %d", destination, WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    ReportOnce("command \"%s\" ended by signal %d", destination, WTERMSIG(status));
  }
}

int RibOutput::FlushStream() { return sink_->Flush(); }

long long RibOutput::Position() { return sink_->Position(); }

bool RibOutput::Failed() const { return streamFailed || (sink_ != nullptr && sink_->HasFailed()); }

DivertedOutput::DivertedOutput(RibOutput& writer, FILE* stream)
    : writer_(writer), own_(writer.sink_) {
  if (own_ != nullptr) {
    own_->Flush();
    writer.sink_ = OutputSink::OpenStream(stream);
  }
  if (writer.sink_ == nullptr) writer.sink_ = own_;  // no memory: nothing diverted
}

DivertedOutput::~DivertedOutput() {
  if (writer_.sink_ != own_) writer_.sink_->Close(nullptr);
  writer_.sink_ = own_;
}

void RibOutput::ReportWriteFailure(int error) {
  // An error below 1: only the stream's error flag is known, not its cause.
  const char* separator = error > 0 ? ": " : "";
  const char* reason = error > 0 ? std::strerror(error) : "";
  if (destination == nullptr) {
    ReportOnce("writing standard output failed%s%s", separator, reason);
  } else if (isPipe) {
    ReportOnce("writing to command \"%s\" failed%s%s", destination, separator, reason);
  } else {
    ReportOnce("writing \"%s\" failed%s%s", destination, separator, reason);
  }
}

}  // namespace quastor
