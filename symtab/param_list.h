// Parameter list records: a parameter list kept beyond the call that passed
// it.
//
// A ParamList is a chain of ParamEntry records, each holding one token and
// its own copy of the values; string values are interned, so a kept list
// never points into the caller's strings. Records come from a free list that
// is refilled in blocks of paramEntryBlockSize and never returned; counters
// track records and value bytes requested, outstanding and at their peak.
#ifndef QUASTOR_SYMTAB_PARAM_LIST_H
#define QUASTOR_SYMTAB_PARAM_LIST_H

#include <cstdint>  // int8_t, int16_t, int32_t: record fields and counters
#include <cstdio>   // FILE, stdout: the printed lists and report

#include "ri/ri.h"

namespace quastor {

constexpr int paramEntryBlockSize = 32;

struct ParamEntry {
  ParamEntry* next;     // next record of the list, or of the free list
  RtToken token;        // stored as given; compared by pointer, so intern it
  int32_t size;         // bytes of values, a multiple of 4
  int8_t type;          // type code of symtab/declarations.h (4 = string)
  int8_t storageClass;  // storage class code, stored and copied only
  int16_t count;        // number of values; of string pointers for strings
  void* values;         // owned by the record; null after Take
};

// Counters, all 0 after ResetParamListStats.
struct ParamListStats {
  int32_t entriesRequested;    // records obtained
  int32_t entriesOutstanding;  // records obtained and not given back
  int32_t entriesPeak;         // highest entriesOutstanding
  int32_t dataRequested;       // value bytes copied in from a source
  int32_t dataOutstanding;     // copied value bytes not yet released or taken
  int32_t dataPeak;            // highest dataOutstanding
};

// A record from the free list, which is refilled with a block of
// paramEntryBlockSize records in address order when empty; null when no
// block could be allocated. The fields are left as they were.
ParamEntry* AllocEntry();
// Puts record at the front of the free list, so it is the next one handed
// out. Its values are not touched.
void FreeEntry(ParamEntry* record);
// Fills record and allocates its value array of words x 4 bytes (release it
// with ReleaseValues; a taken array with std::free). With source null the
// array stays uninitialised and no data counter changes; otherwise the bytes
// are copied and, for type string, the first count string pointers that fit
// in the array are replaced by their interned copies (null pointers stay
// null). Returns record; null when memory for the array or for an interned
// copy runs out, and then record holds no values (values null, size 0) and
// the counters are as before.
ParamEntry* InitEntry(ParamEntry* record, RtToken token, int type, int storageClass, int count,
                      const void* source, int words);
// A new record with record's token, type, class, count and a copy of its
// values, or null when no record or no copy could be obtained.
ParamEntry* CloneEntry(const ParamEntry* record);
// Frees record's value array, if any; the field keeps its value.
void ReleaseValues(ParamEntry* record);
// Writes "  Item: <token>, size = <size>" and a newline.
void PrintItem(const ParamEntry* record, FILE* stream = stdout);

class ParamList {
 public:
  ParamList() = default;
  // Gives every record and its values back.
  ~ParamList() { Clear(); }
  // Lists are copied only explicitly, by CopyTo or Assign.
  ParamList(const ParamList&) = delete;
  ParamList& operator=(const ParamList&) = delete;

  // Releases the values of every record and gives the records back.
  void Clear();
  // Links record (its next is reset) behind the last record.
  void Append(ParamEntry* record);
  // The first record whose token is the same pointer as token, or null.
  ParamEntry* Find(RtToken token) const;
  // That record's values, or null.
  void* FindValues(RtToken token) const;
  // Removes the record of token and returns its values, which now belong to
  // the caller (free them with std::free); null when token is not listed.
  void* Take(RtToken token);
  // Empties destination, then appends a copy of every record, in order.
  // Copying a list to itself changes nothing.
  void CopyTo(ParamList& destination) const;
  // source.CopyTo(*this); returns this list.
  ParamList& Assign(const ParamList& source);
  // Empties destination and hands it this list's records, leaving this list
  // empty. Moving a list to itself changes nothing.
  void MoveTo(ParamList& destination);
  // "Param/value list:", one PrintItem line per record, then an empty line.
  void Print(FILE* stream = stdout) const;

  ParamEntry* head = nullptr;
};

// Sets the six counters to 0; the free list is kept. Runs once before main.
void ResetParamListStats();
const ParamListStats& GetParamListStats();
// Writes the counters report to stream and flushes it.
void PrintParamListStats(FILE* stream);

// Records currently on the free list.
int FreeEntryCount();

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_PARAM_LIST_H
