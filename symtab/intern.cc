// Placeholder until the symbol tables land.
#include <string>
#include <unordered_set>
#include "symtab/tokens.h"
namespace quastor {
const char* InternToken(const char* text) {
  static auto* pool = new std::unordered_set<std::string>;
  return pool->insert(text).first->c_str();
}
}  // namespace quastor
