// The streams of the RIB files the writer opens. Writing into a regular
// file costs the kernel a copy of every byte into the file's pages, about as
// long as formatting them; so a regular file's full stream buffers are
// written by a thread of the file's own while the writer formats the next
// one. Other files (devices, fifos) are written as the C library writes them.
#ifndef QUASTOR_RIB_FILE_STREAM_H
#define QUASTOR_RIB_FILE_STREAM_H

#include <cstdio>  // FILE

namespace quastor {

// The writing side of a regular file's stream (rib/file_stream.cc). The
// stream hands it its full buffers; it gathers their bytes in a buffer of its
// own, 256 KiB, and each time that is full gives it to its thread to write,
// first waiting, if need be, for the thread to finish the one before. The
// thread, and the two buffers, come with the first bytes handed over before
// the file is closed, so a file written whole at close (at most the stream's
// 64 KiB) starts none. Without memory or a thread, every write is made in
// the caller's thread, as it is in a child after fork (the parent's thread
// goes on writing the parent's bytes) and at exit, when every file still open
// is first written to the end: the C library's flush at exit of a stream
// never closed then loses nothing.
//
// Only the writer's own hand-overs of a full buffer in the middle of its
// output are left to the thread (see writerIsFlushing, rib/output_buffer.h);
// every other flush, a client's fflush included, returns once the bytes are
// in the file, as for any file's stream.
//
// A write that failed fails the next hand-over (and Wait, and closing) with
// its errno, and nothing handed over after it is written.
class FileWriter;

// Creates or truncates path for writing, close-on-exec, as fopen's "wbe"
// does, and returns its stream, or null with errno telling why. For a
// regular file, *writer is set to the stream's FileWriter; else to null.
// Closing the stream waits for the writes, then closes the file; it fails,
// errno set, if a write or the closing failed.
FILE* OpenFileStream(const char* path, FileWriter** writer);

// Waits until every byte writer was handed is written; returns 0, or the
// errno of a write that failed.
int WaitForWrites(FileWriter* writer);

}  // namespace quastor

#endif  // QUASTOR_RIB_FILE_STREAM_H
