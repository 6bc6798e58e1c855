// RibWriter: the RenderContext that writes every call as a RIB statement.
#ifndef QUASTOR_RIB_RIB_WRITER_H
#define QUASTOR_RIB_RIB_WRITER_H

#include <cstddef>  // size_t: the lengths of statement heads
#include <cstdint>  // uint32_t: bucket count
#include <cstring>  // strlen: WriteText and the statement heads
#include <memory>   // unique_ptr: TryOpen
#include <unordered_set>  // the handles given out as names

#include "common/ri_operations.h"  // QUASTOR_OVERRIDE_OPERATIONS
#include "ri/context.h"
#include "rib/rib_output.h"                // RibOutput: the sink and the value encoders
#include "symtab/basis_steps.h"            // the steps PatchMesh and Curves count by
#include "symtab/declarations.h"           // ClassCounts, Declaration
#include "symtab/standard_declarations.h"  // DeclareStandardTokens: each writer fills its own table

namespace quastor {

// Writes each operation at once, as one statement ending in a newline,
// into its output (rib/rib_output.h). Floats passed to WriteFloat and WriteFloatArray
// (parameter list values, matrices, colours, bounds, ...) are ASCII "%g"
// text, or, with binaryEncoding set, the binary RIB float encoding;
// everything else, the numbers a statement formats itself included, is text.
// Strings between double quotes carry the RIB escapes for backslash, double
// quote and newline, so no string can end a statement early. The writer
// keeps no scene state beyond the fields below and its own declarations.
class RibWriter final : public RenderContext, public RibOutput {
 public:
  // Opens the destination: null is standard output; "korvel", "zel" and
  // "prman" are pipes into those renderers (text mode); "|command" is a pipe
  // into command, run by the shell (binary mode); anything else is a file,
  // created or truncated. Files and pipes are opened close-on-exec, so no
  // child process inherits them. A destination that cannot be opened prints
  // a message on standard error and ends the process with exit status 1.
  // The option pairs that follow (ended by RI_NULL, at most maxParamPairs)
  // may set the encoding: "binary" pointing to an RtInt, or "format" pointing
  // to an RtString, "binary" selecting it. Then writes the two header lines
  // and enters the standard declarations.
  explicit RibWriter(RtToken destination, ...);
  RibWriter(RtToken destination, RtInt n, RtToken tokens[], RtPointer values[]);
  // Opens as the constructor does, but a destination that cannot be opened
  // prints nothing and ends nothing: the result is then null and errno says
  // why. For callers that report failures themselves.
  static std::unique_ptr<RibWriter> TryOpen(RtToken destination, RtInt n, RtToken tokens[],
                                            RtPointer values[]);
  // Opens as TryOpen does, writing into descriptor (a file, pipe or device
  // open for writing, written from its current position) instead of opening
  // a destination; name is what messages call it. The writer closes the
  // descriptor; when the result is null, errno saying why, it stays the
  // caller's.
  static std::unique_ptr<RibWriter> TryOpenDescriptor(int descriptor, RtToken name, RtInt n,
                                                      RtToken tokens[], RtPointer values[]);
  // Writes a final newline and closes a file or pipe, waiting for the
  // command; standard output stays open. A write that failed, or a command
  // that ended badly, is reported on standard error (see streamFailed) and
  // sets RiLastError to RIE_SYSTEM.
  ~RibWriter() override;
  // Writes the final newline and closes as the destructor does, and says
  // whether everything reached the destination: false once any failure has
  // been reported (see streamFailed). Later calls close nothing again.
  bool Close();
  RibWriter(const RibWriter&) = delete;
  RibWriter& operator=(const RibWriter&) = delete;

  // Every operation of RenderContext (common/ri_operations.h). Declare
  // enters the name in this writer's own table of declarations; other
  // contexts never see it.
  QUASTOR_OVERRIDE_OPERATIONS

  // The declaration this writer writes token with: the standard ones, what
  // it declared, or the inline declaration the token carries (parsed on
  // first use and kept in this writer's table). Null for a null or
  // undeclared token.
  const Declaration* FindDeclaration(RtToken token);
  // What the writer finds for a parameter's token: its declaration (null
  // for a null or undeclared token); the length of the token's text when
  // it needs no escapes between quotes, else -1; and, with a declaration,
  // the values the parameter carries in a list of one element set per
  // class (a shader's, a light's, an option's): ValueCount(*declaration,
  // ClassCounts{}). Small enough to come back in registers.
  struct FoundParameter {
    const Declaration* declaration;
    int plainLength;
    RtInt setValues;
  };
  FoundParameter FindParameter(RtToken token) {
    // A token found lately, the usual case, without a call.
    if (token != nullptr) {
      const FoundToken& found = foundTokens_[FoundTokenSlot(token)];
      if (found.token == token) {
        const int length = SameTextLength(token, found.declaration->name);
        if (length >= 0) {
          return FoundParameter{found.declaration, found.plain ? length : -1, found.setValues};
        }
      }
    }
    return LookUpParameter(token);
  }
  // The meshes with vertex indices, with their class counts already worked
  // out, for callers that needed them first (to check the parameter lists
  // against them): counts must be what PointsPolygonsClassCounts,
  // PointsGeneralPolygonsClassCounts or SubdivisionMeshClassCounts gives
  // for the same arguments, and the V form writes exactly what these write
  // with them. Saves a second pass over the vertex indices.
  RtVoid PointsPolygonsCounted(const ClassCounts& counts, RtInt npolys, RtInt nvertices[],
                               RtInt vertices[], RtInt n, RtToken tokens[], RtPointer values[]);
  RtVoid PointsGeneralPolygonsCounted(const ClassCounts& counts, RtInt npolys, RtInt nloops[],
                                      RtInt nvertices[], RtInt vertices[], RtInt n,
                                      RtToken tokens[], RtPointer values[]);
  RtVoid SubdivisionMeshCounted(const ClassCounts& counts, RtToken scheme, RtInt nfaces,
                                RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[],
                                RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                RtToken tokens[], RtPointer values[]);
  // False when memory ran out as the writer opened (its destination could
  // not be kept, or a standard declaration could not be entered): such a
  // writer should not be used.
  bool HasStandardDeclarations() const { return hasStandardDeclarations_; }

  // ---- Parameter lists ---------------------------------------------------
  // Writes " \"text\"" when text is not null, " number" when number > 0,
  // then each declared parameter as " \"token\" " and its values, and the
  // final newline. Each token gets its declared number of elements; an
  // undeclared token is reported on standard error and left out.
  void WriteParamList(const char* text, RtInt number, RtInt n, const RtToken tokens[],
                      const RtPointer values[]);
  // For primitives: each element count is also multiplied by the count of
  // its storage class in counts (constant 1).
  void WriteGeometryParamList(const ClassCounts& counts, RtInt n, const RtToken tokens[],
                              const RtPointer values[]);
  // Whole statements in one write. WriteListStatement: head as it is, then
  // the list as WriteParamList writes it (shaders, lights, options).
  // WriteGeometryStatement: head, each of count numbers after a space as
  // "%g" text in both encodings (count below 1000), then the list as
  // WriteGeometryParamList writes it for counts (quadrics, polygons). Inline
  // forms for a literal head, as for WriteText.
  void WriteListStatement(const char* head, const char* text, RtInt number, RtInt n,
                          const RtToken tokens[], const RtPointer values[]) {
    WriteListStatement(head, std::strlen(head), text, number, n, tokens, values);
  }
  void WriteListStatement(const char* head, size_t headSize, const char* text, RtInt number,
                          RtInt n, const RtToken tokens[], const RtPointer values[]);
  void WriteGeometryStatement(const char* head, const RtFloat* numbers, int count,
                              const ClassCounts& counts, RtInt n, const RtToken tokens[],
                              const RtPointer values[]) {
    WriteGeometryStatement(head, std::strlen(head), numbers, count, counts, n, tokens, values);
  }
  void WriteGeometryStatement(const char* head, size_t headSize, const RtFloat* numbers, int count,
                              const ClassCounts& counts, RtInt n, const RtToken tokens[],
                              const RtPointer values[]);

  // Steps of the current basis: set by Basis, saved and restored with the
  // attributes by the frame, world and attribute blocks, read by PatchMesh
  // and Curves.
  BasisSteps basisSteps;
  // Shared by LightSource and AreaLightSource: written, returned, then +1.
  RtInt nextLightHandle = 1;
  RtInt nextObjectHandle = 1;

  // Whether handle is one this writer gave out as a name (a light or object
  // named by "__handleid", a Light plugin's handle), which Illuminate and
  // ObjectInstance write quoted.
  bool IsNamedHandle(const void* handle) const { return namedHandles_.count(handle) != 0; }

 private:
  // The declarations this context writes with: the standard ones (entered
  // as it opens), its own Declare calls and the inline declarations it met.
  Declarations declarations_;
  bool hasStandardDeclarations_ = false;
  // The tokens FindDeclaration found lately, each in the slot its address
  // picks, with what it found: a list that names the same tokens call after
  // call is not hashed and looked up in the table again. The text is still
  // compared at every use, as a caller may reuse a token's storage for
  // another name. Nothing leaves declarations_ and no two of its entries
  // share a text, so what was found for a text stays the answer for it; a
  // declaration changed by Declare is changed in place. Whether the text
  // needs escapes is kept with it: the same text needs the same. So are the
  // values of one element set of the declaration, which Declare changes:
  // it empties the slots.
  struct FoundToken {
    const char* token = nullptr;
    const Declaration* declaration = nullptr;
    bool plain = false;
    RtInt setValues = 0;
  };
  static constexpr int foundTokenSlots = 16;
  FoundToken foundTokens_[foundTokenSlots];
  // The slot from the address's high product bits (Fibonacci hashing):
  // tokens next to each other in memory land apart.
  static size_t FoundTokenSlot(RtToken token) {
    static_assert(foundTokenSlots == 16, "the slot takes the product's four high bits");
    return static_cast<size_t>(
        (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(token)) * 0x9E3779B97F4A7C15ULL) >> 60);
  }
  // The length of a when a and b hold the same text, else -1; stops at the
  // first difference, so neither is read past its end.
  static int SameTextLength(const char* a, const char* b) {
    for (int n = 0;; ++n) {
      if (a[n] != b[n]) return -1;
      if (a[n] == '\0') return n;
    }
  }
  // FindParameter past the found tokens: the table, and the token kept in
  // its slot.
  FoundParameter LookUpParameter(RtToken token);

  // A handle given by a list's "__handleid" pair: a name, or a number.
  struct GivenHandle {
    bool named = false;
    RtString name = nullptr;
    RtInt number = 0;
  };
  int FindGivenHandle(RtInt n, const RtToken tokens[], const RtPointer values[],
                      GivenHandle* handle);
  RtPointer WriteGivenHandleStatement(const char* head, RtToken name, RtInt n,
                                      const RtToken tokens[], const RtPointer values[], int at,
                                      const GivenHandle& handle, RtInt* nextHandle);
  // The interned name as a handle, remembered so that Illuminate and
  // ObjectInstance write it as a name.
  RtPointer NameHandle(RtToken name);
  std::unordered_set<const void*> namedHandles_;

  struct NoExit {};
  // Opens nothing: the sink is given afterwards.
  struct Unopened {};
  explicit RibWriter(Unopened) {}
  RibWriter(NoExit, RtToken destination, RtInt n, RtToken tokens[], RtPointer values[]);
  // With exitOnFailure false, a destination that cannot be opened leaves
  // no sink, errno telling why, and writes nothing.
  void Open(RtToken name, RtInt n, RtToken tokens[], RtPointer values[], bool exitOnFailure);
  // The header lines and the standard declarations, once the sink is open.
  void Start();
};

// Whether name is that of the "rib" options, which choose the encoding
// instead of being written: "rib" or "RIB", compared byte for byte.
bool IsRibOptionName(RtToken name);

// Applies the encoding options among n pairs, in order, to *binary:
// "binary" pointing to an RtInt sets it to that integer, "format" pointing
// to an RtString sets it to 1 for "binary" and 0 for any other string. Other
// tokens, and pairs with a null token or value, are passed over.
void ApplyEncodingOptions(RtInt n, const RtToken tokens[], const RtPointer values[], int* binary);
// The same for a writer's own setting.
inline void ApplyEncodingOptions(RtInt n, const RtToken tokens[], const RtPointer values[],
                                 bool* binary) {
  int setting = *binary;
  ApplyEncodingOptions(n, tokens, values, &setting);
  *binary = setting != 0;
}

// The name a statement writes before its parameter list (shader, light,
// projection, hider, option, attribute, geometry type, archive). Null is
// written as "", as every null string is, so the first token can never take
// the name's place.
inline const char* StatementName(const char* name) { return name != nullptr ? name : ""; }

}  // namespace quastor

#endif  // QUASTOR_RIB_RIB_WRITER_H
