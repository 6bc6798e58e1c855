// Where the parser's bytes come from: a memory buffer or a FILE*, read in
// chunks, and inflated through zlib when the input starts with the gzip magic
// bytes. Nothing reads the whole input at once.
#ifndef QUASTOR_PARSER_RIB_SOURCE_H
#define QUASTOR_PARSER_RIB_SOURCE_H

#include <cstddef>  // size_t
#include <cstdio>   // FILE
#include <memory>
#include <string>

namespace quastor {

class ByteSource {
 public:
  virtual ~ByteSource() {}
  // Reads up to size bytes into out; returns how many, 0 at the end of the
  // input or after a failure (then Failure() says what happened).
  virtual size_t Read(char* out, size_t size) = 0;
  // Where the source's next bytes lie in memory that stays readable while
  // the source lives: passes over up to size of them and sets *got to how
  // many (0 at the end of the input). Null, reading nothing, for a source
  // that has no such memory; Read then takes the bytes.
  virtual const char* Lend(size_t size, size_t* got) {
    (void)size;
    *got = 0;
    return nullptr;
  }
  // Where the source's next bytes lie, as Lend would give them, without
  // passing over any; *available says how many there are. Null for a source
  // that has no such memory.
  virtual const char* Look(size_t* available) {
    *available = 0;
    return nullptr;
  }
  // Empty while all is well.
  const std::string& Failure() const { return failure_; }

 protected:
  std::string failure_;
};

// The bytes of data; the caller keeps them alive while they are read.
std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size);
// Reads file from its current position; the caller closes it.
std::unique_ptr<ByteSource> FileSource(FILE* file);
// Looks at the first bytes of raw: gzip input (0x1F 0x8B) comes back
// inflated, concatenated gzip members and zero padding after them included;
// anything else as it is.
std::unique_ptr<ByteSource> Decompressing(std::unique_ptr<ByteSource> raw);

}  // namespace quastor

#endif  // QUASTOR_PARSER_RIB_SOURCE_H
