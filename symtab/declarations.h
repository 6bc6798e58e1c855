// Placeholder until the symbol tables land.
#ifndef QUASTOR_SYMTAB_DECLARATIONS_H
#define QUASTOR_SYMTAB_DECLARATIONS_H
#include <cstdint>
#include "ri/ri.h"
namespace quastor {
constexpr int typeNone = 0, typeFloat = 1, typePoint = 2, typeColor = 3, typeString = 4,
              typeInteger = 5, typeVector = 6, typeNormal = 7, typeHpoint = 8, typeMatrix = 9,
              typeMpoint = 16;
constexpr int classNone = 0, classConstant = 1, classUniform = 2, classVarying = 3,
              classVertex = 4;
class Declaration {
 public:
  const char* token;
  int8_t type;
  int8_t storageClass;
  int16_t count;
};
RtToken ParseDeclaration(const char* name, const char* text, const char* key, int forceNew);
Declaration* LookupDeclaration(const char* token);
}  // namespace quastor
#endif
