// Placeholder until the symbol tables land.
#include "symtab/declarations.h"
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include "symtab/tokens.h"
namespace quastor {
namespace {
std::map<std::string, Declaration>& Table() {
  static auto* table = new std::map<std::string, Declaration>;
  return *table;
}
const char* Skip(const char* p) { while (*p == ' ') ++p; return p; }
bool Starts(const char*& p, const char* word) {
  size_t n = std::strlen(word);
  if (std::strncmp(p, word, n) != 0) return false;
  p += n;
  return true;
}
Declaration Parse(const char* text) {
  Declaration d{nullptr, 0, classUniform, 1};
  const char* p = Skip(text ? text : "");
  if (Starts(p, "uniform")) d.storageClass = classUniform;
  else if (Starts(p, "varying")) d.storageClass = classVarying;
  else if (Starts(p, "vertex")) d.storageClass = classVertex;
  else if (Starts(p, "constant")) d.storageClass = classConstant;
  p = Skip(p);
  const char* words[] = {"float", "integer", "int", "point", "color", "string", "vector", "normal", "hpoint", "matrix", "mpoint"};
  const int codes[] = {1, 5, 5, 2, 3, 4, 6, 7, 8, 9, 16};
  for (int i = 0; i < 11; ++i) if (Starts(p, words[i])) { d.type = static_cast<int8_t>(codes[i]); break; }
  p = Skip(p);
  if (*p == '[') d.count = static_cast<int16_t>(std::atoi(p + 1));
  return d;
}
}  // namespace
RtToken ParseDeclaration(const char* name, const char* text, const char*, int) {
  Declaration d = Parse(text);
  d.token = InternToken(name);
  Table()[name] = d;
  return d.token;
}
Declaration* LookupDeclaration(const char* token) {
  token = Skip(token);
  auto it = Table().find(token);
  if (it != Table().end()) return &it->second;
  const char* space = std::strrchr(token, ' ');
  if (space == nullptr) return nullptr;
  std::string prefix(token, space);
  Declaration d = Parse(prefix.c_str());
  if (d.type == 0) return nullptr;
  d.token = InternToken(space + 1);
  return &(Table()[token] = d);
}
}  // namespace quastor
