// RibWriter's life: destinations, the header, and closing.
#include "rib/rib_writer.h"

#include <pthread.h>   // pthread_sigmask: SIGPIPE held back while writing a pipe
#include <signal.h>    // sigtimedwait, sigpending
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS, WIFSIGNALED, WTERMSIG
#include <unistd.h>    // write

#include <cerrno>   // errno, EINTR, EPIPE
#include <cstdarg>  // va_list: ReportOnce
#include <cstdio>   // fopen, popen, fopencookie, fclose, pclose, fflush, ferror, stderr
#include <cstdlib>  // exit, malloc, free
#include <cstring>  // strcmp, strerror
#include <new>      // nothrow: the pipe's write functions

#include "common/vararg_lists.h"  // CollectParamList: the options of the vararg constructor
#include "rib/diagnostics.h"
#include "rib/file_stream.h"
#include "rib/output_buffer.h"  // streamBufferSize
#include "symtab/standard_names.h"  // IsRendererName
#include "symtab/tokens.h"

namespace quastor {

namespace {

// Sets RiLastError to RIE_SYSTEM, each time a failure is noticed, so a
// client that cleared it finds it set again by the next check. Prints
// "libquastor error: " and the formatted text as one line on standard
// error, unless a failure of this writer's stream was reported already.
void ReportOnce(RibWriter& writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ReportOnce(RibWriter& writer, const char* format, ...) {
  RiLastError = RIE_SYSTEM;
  if (writer.streamFailed) return;
  writer.streamFailed = true;
  va_list args;
  va_start(args, format);
  ReportWriterErrorV(format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A pipe's stream writes through these functions rather than straight to the
// descriptor, so that a command that has stopped reading makes the write fail
// with EPIPE instead of killing the client with SIGPIPE. The signal is held
// back in the calling thread for the one write only, and a SIGPIPE that the
// write raised is taken off again, so no signal disposition of the process
// changes and the command, started before, inherits no blocked signal.
struct PipeStream {
  FILE* pipe;         // the stream of popen, kept for pclose; never written
  RibWriter* writer;  // where the command's end is reported
};

ssize_t WritePipe(void* cookie, const char* data, size_t size) {
  int descriptor = fileno(static_cast<PipeStream*>(cookie)->pipe);
  sigset_t sigpipe, previous, pending;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &sigpipe, &previous);
  sigpending(&pending);
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  size_t done = 0;
  int error = 0;
  while (done < size) {
    ssize_t written = write(descriptor, data + done, size - done);
    if (written >= 0) {
      done += static_cast<size_t>(written);
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  if (error == EPIPE && !wasPending) {
    const timespec noWait{};
    while (sigtimedwait(&sigpipe, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (error == 0) return static_cast<ssize_t>(size);
  errno = error;
  return 0;  // stdio marks the stream as failed
}

// Waits for the command and reports an exit status other than 0 or a
// signal that ended it.
int ClosePipe(void* cookie) {
  PipeStream* pipe = static_cast<PipeStream*>(cookie);
  RibWriter& writer = *pipe->writer;
  int status = pclose(pipe->pipe);
  delete pipe;
  if (status == -1) {
    ReportOnce(writer, "waiting for command \"%s\" failed: %s", writer.destination,
               std::strerror(errno));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    ReportOnce(writer, "command \"%s\" ended with exit status %d", writer.destination,
               WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    ReportOnce(writer, "command \"%s\" ended by signal %d", writer.destination, WTERMSIG(status));
  }
  return 0;
}

// The stream through which the writer writes into the pipe, or null if none
// can be made.
FILE* OpenPipeStream(FILE* pipe, RibWriter* writer) {
  PipeStream* cookie = new (std::nothrow) PipeStream{pipe, writer};
  if (cookie == nullptr) return nullptr;
  cookie_io_functions_t functions{};
  functions.write = WritePipe;
  functions.close = ClosePipe;
  FILE* stream = fopencookie(cookie, "w", functions);
  if (stream == nullptr) delete cookie;
  return stream;
}

}  // namespace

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
  } else if (writer->stream == nullptr) {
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
  if (destination == nullptr) {
    stream = stdout;
  } else if (IsRendererName(destination) || destination[0] == '|') {
    if (destination[0] == '|') ++destination;
    FILE* pipe = popen(destination, "we");
    if (pipe != nullptr) {
      stream = OpenPipeStream(pipe, this);
      if (stream == nullptr) {
        int error = errno;
        pclose(pipe);
        errno = error;
      }
    }
    if (stream == nullptr) {
      if (!exitOnFailure) return;
      std::fprintf(stderr, "Error opening pipe to %s\n", destination);
      std::exit(1);
    }
    isPipe = true;
  } else {
    stream = OpenFileStream(destination, &fileWriter);
    if (stream == nullptr) {
      if (!exitOnFailure) return;
      std::fputs("Error making RIB file: bad filename\n", stderr);
      std::exit(1);
    }
  }
  // A file or pipe of our own gets a 64 KiB buffer: long arrays reach it in
  // few writes, formatted in place (rib/output_buffer.h). Without memory for
  // one, the stream keeps the C library's buffer and writes the same bytes;
  // the shortage is reported all the same, as every other one is.
  if (stream != stdout) {
    streamBuffer = static_cast<char*>(std::malloc(streamBufferSize));
    if (streamBuffer != nullptr) {
      std::setvbuf(stream, streamBuffer, _IOFBF, streamBufferSize);
    } else {
      ReportWriterError("out of memory: the stream keeps the C library's buffer\n");
    }
  }

  WriteText("##RenderMan RIB-Structure 1.0\nversion 3.03\n");
  hasStandardDeclarations_ = DeclareStandardTokens(declarations_);
}

RibWriter::~RibWriter() { Close(); }

// A command's exit status is reported before a failed write into its pipe:
// a command that ended early is the cause of the write failing.
bool RibWriter::Close() {
  if (stream == nullptr) return streamFailed == 0;
  std::fputc('\n', stream);
  int error = FlushStream();
  bool failed = error != 0 || std::ferror(stream);
  if (isPipe) {
    std::fclose(stream);  // ClosePipe waits for the command and reports its end
  } else if (stream != stdout && std::fclose(stream) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  stream = nullptr;
  fileWriter = nullptr;
  std::free(streamBuffer);
  streamBuffer = nullptr;
  if (failed) ReportWriteFailure(error);
  return streamFailed == 0;
}

int RibWriter::FlushStream() {
  if (std::fflush(stream) != 0) return errno;
  return fileWriter != nullptr ? WaitForWrites(fileWriter) : 0;
}

void RibWriter::ReportWriteFailure(int error) {
  // An error of 0: only an earlier write failed, and its cause is not known.
  const char* separator = error != 0 ? ": " : "";
  const char* reason = error != 0 ? std::strerror(error) : "";
  if (destination == nullptr) {
    ReportOnce(*this, "writing standard output failed%s%s", separator, reason);
  } else if (isPipe) {
    ReportOnce(*this, "writing to command \"%s\" failed%s%s", destination, separator, reason);
  } else {
    ReportOnce(*this, "writing \"%s\" failed%s%s", destination, separator, reason);
  }
}

}  // namespace quastor
