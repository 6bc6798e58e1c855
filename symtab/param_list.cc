/*
 * Hands out parameter records, fills them with private copies of values, and chains them into
 * lists that can be searched, copied, moved and printed. A record usually goes from AllocEntry
 * through InitEntry and Append into a list, and comes back by Clear or Take, which put it on the
 * free list for reuse. The value array is allocated apart from its record, so it has to be
 * released or taken before the record is recycled. Free list and counters are file-wide and shared
 * between lists.
 */
#include "symtab/param_list.h"

#include <cassert>  // assert: word counts are never negative
#include <cstdlib>  // free, malloc: value arrays
#include <cstring>  // memcpy: value copies
#include <new>      // nothrow: a failed block is reported as null

#include "symtab/declarations.h"  // typeString
#include "symtab/tokens.h"        // InternToken

namespace quastor {

namespace {

// Constant-initialised, so valid before any start-up code runs.
ParamEntry* freeList = nullptr;
ParamListStats stats = {};

// 20 bytes per record in the report's kilobyte figure.
constexpr long reportedEntryBytes = 20;

void CountDataIn(int32_t size) {
  stats.dataRequested += size;
  stats.dataOutstanding += size;
  if (stats.dataOutstanding > stats.dataPeak) stats.dataPeak = stats.dataOutstanding;
}

}  // namespace

ParamEntry* AllocEntry() {
  ParamEntry* record = freeList;
  if (record != nullptr) {
    freeList = record->next;
  } else {
    // Blocks are never freed: their records circulate through the free list.
    ParamEntry* block = new (std::nothrow) ParamEntry[paramEntryBlockSize];
    if (block == nullptr) return nullptr;
    // Links records 1 to 30 to their successors; record 31 ends the chain and record 0 goes to the
    // caller, so 31 stay ready for later calls. The new records have unset fields, so a link
    // missed here would lead anywhere.
    for (int i = 1; i < paramEntryBlockSize - 1; ++i) block[i].next = &block[i + 1];
    block[paramEntryBlockSize - 1].next = nullptr;
    freeList = &block[1];
    record = &block[0];
  }
  ++stats.entriesRequested;
  ++stats.entriesOutstanding;
  if (stats.entriesOutstanding > stats.entriesPeak) stats.entriesPeak = stats.entriesOutstanding;
  return record;
}

void FreeEntry(ParamEntry* record) {
  record->next = freeList;
  freeList = record;
  --stats.entriesOutstanding;
}

ParamEntry* InitEntry(ParamEntry* record, RtToken token, int type, int storageClass, int count,
                      const void* source, int words) {
  assert(words >= 0);
  record->next = nullptr;
  record->token = token;
  record->type = static_cast<int8_t>(type);
  record->storageClass = static_cast<int8_t>(storageClass);
  record->count = static_cast<int16_t>(count);
  record->size = words * 4;
  record->values = std::malloc(static_cast<size_t>(record->size));
  // malloc may return null for zero bytes, so null counts as a failure only when bytes were asked
  // for.
  if (record->values == nullptr && record->size > 0) {
    record->size = 0;
    return nullptr;
  }
  if (source == nullptr) return record;
  std::memcpy(record->values, source, static_cast<size_t>(record->size));
  CountDataIn(record->size);
  if (type == typeString && count > 0) {
    // Never read past the copied bytes, whatever count claims.
    const size_t fitting = static_cast<size_t>(record->size) / sizeof(const char*);
    // With words 3, count 2 and 8-byte pointers, 12 / 8 leaves room for one whole pointer: one
    // string is interned and the last 4 bytes stay as copied.
    const size_t strings =
        static_cast<size_t>(count) < fitting ? static_cast<size_t>(count) : fitting;
    const char** values = static_cast<const char**>(record->values);
    for (size_t i = 0; i < strings; ++i) {
      if (values[i] == nullptr) continue;
      values[i] = InternToken(values[i]);
      if (values[i] == nullptr) {  // no memory for the copy: keep no pointer to the caller's
        // ReleaseValues subtracts size from the outstanding bytes, so size may be cleared only
        // after it.
        ReleaseValues(record);
        record->values = nullptr;
        record->size = 0;
        return nullptr;
      }
    }
  }
  return record;
}

ParamEntry* CloneEntry(const ParamEntry* record) {
  ParamEntry* copy = AllocEntry();
  if (copy == nullptr) return nullptr;
  // Dividing size by 4 turns bytes back into words, 12 giving 3.
  if (InitEntry(copy, record->token, record->type, record->storageClass, record->count,
                record->values, record->size / 4) == nullptr) {
    // A failed InitEntry leaves no values behind, so only the record itself has to go back.
    FreeEntry(copy);
    return nullptr;
  }
  return copy;
}

// The field still holds the old address afterwards, so a record must be refilled or its field
// reset before this is called on it again.
void ReleaseValues(ParamEntry* record) {
  if (record->values == nullptr) return;
  stats.dataOutstanding -= record->size;
  std::free(record->values);
}

void PrintItem(const ParamEntry* record, FILE* stream) {
  std::fprintf(stream, "  Item: %s, size = %d\n", record->token, record->size);
}

void ParamList::Clear() {
  while (ParamEntry* record = head) {
    // FreeEntry reuses next for the free list, so head has to step on before the record is given
    // back.
    head = record->next;
    ReleaseValues(record);
    FreeEntry(record);
  }
}

void ParamList::Append(ParamEntry* record) {
  record->next = nullptr;
  ParamEntry** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

ParamEntry* ParamList::Find(RtToken token) const {
  // Compare addresses: tokens kept in lists are interned.
  for (ParamEntry* record = head; record != nullptr; record = record->next) {
    if (record->token == token) return record;
  }
  return nullptr;
}

void* ParamList::FindValues(RtToken token) const {
  // Null does not prove that the token is absent: a listed record may itself hold null values.
  const ParamEntry* record = Find(token);
  return record != nullptr ? record->values : nullptr;
}

void* ParamList::Take(RtToken token) {
  // link is the address of the pointer leading to the record, either head or some next, so
  // removing the first record needs no special case.
  ParamEntry** link = &head;
  while (*link != nullptr && (*link)->token != token) link = &(*link)->next;
  ParamEntry* record = *link;
  if (record == nullptr) return nullptr;
  stats.dataOutstanding -= record->size;
  *link = record->next;
  void* values = record->values;
  // With the field null, the ReleaseValues below returns at once and the array survives for the
  // caller.
  record->values = nullptr;
  record->size = 0;
  ReleaseValues(record);
  FreeEntry(record);
  return values;
}

void ParamList::CopyTo(ParamList& destination) const {
  // Clearing the destination would otherwise wipe the very records about to be copied.
  if (&destination == this) return;
  destination.Clear();
  for (const ParamEntry* record = head; record != nullptr; record = record->next) {
    // A record that cannot be cloned is left out, and the ones after it are still copied.
    if (ParamEntry* copy = CloneEntry(record)) destination.Append(copy);
  }
}

ParamList& ParamList::Assign(const ParamList& source) {
  source.CopyTo(*this);
  return *this;
}

void ParamList::MoveTo(ParamList& destination) {
  if (&destination == this) return;
  destination.Clear();
  // Only the head pointer changes hands, so the moved records keep their addresses and the
  // counters need no change for them.
  destination.head = head;
  head = nullptr;
}

void ParamList::Print(FILE* stream) const {
  std::fprintf(stream, "Param/value list:\n");
  for (const ParamEntry* record = head; record != nullptr; record = record->next) {
    PrintItem(record, stream);
  }
  std::fputc('\n', stream);
}

void ResetParamListStats() { stats = ParamListStats{}; }

const ParamListStats& GetParamListStats() { return stats; }

void PrintParamListStats(FILE* stream) {
  std::fprintf(stream, "Param/value list stats:\n");
  // A peak of 1000 records gives 1000 x 20 / 1024, printed as 19 kb. The byte counts below are cut
  // to whole kilobytes too, so 1023 bytes print as 0k.
  std::fprintf(stream,
               "    param/value entries: %ld requested, %ld outstanding, %ld peak (%ld kb)\n",
               static_cast<long>(stats.entriesRequested),
               static_cast<long>(stats.entriesOutstanding), static_cast<long>(stats.entriesPeak),
               static_cast<long>(stats.entriesPeak) * reportedEntryBytes / 1024);
  std::fprintf(
      stream, "    param/value data memory: %ldk requested, %ldk outstanding,  %ldk peak\n",
      static_cast<long>(stats.dataRequested) / 1024,
      static_cast<long>(stats.dataOutstanding) / 1024, static_cast<long>(stats.dataPeak) / 1024);
  std::fflush(stream);
}

int FreeEntryCount() {
  int count = 0;
  for (const ParamEntry* record = freeList; record != nullptr; record = record->next) ++count;
  return count;
}

}  // namespace quastor
