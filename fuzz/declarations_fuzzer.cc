// Declaration strings and inline-declared tokens, checked against a small
// model of the declaration grammar written here from its description:
// ParseDeclaration's class, type and length, DeclarationPrefixLength, and
// LookupDeclaration of a token carrying its declaration inline.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "symtab/declarations.h"
#include "symtab/tokens.h"

namespace {

using quastor::Declaration;

struct Model {
  int storageClass;
  int type;
  int count;
};

bool StartsWith(const std::string& text, size_t at, const char* word) {
  return text.compare(at, std::strlen(word), word) == 0;
}

size_t SkipSpaces(const std::string& text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

Model ParseModel(const std::string& text) {
  Model model{quastor::classUniform, quastor::typeNone, 1};
  size_t at = SkipSpaces(text, 0);
  const struct {
    const char* word;
    int code;
  } classes[] = {{"uniform", 2}, {"varying", 3}, {"vertex", 4}, {"constant", 1}};
  for (const auto& c : classes) {
    if (StartsWith(text, at, c.word)) {
      model.storageClass = c.code;
      at += std::strlen(c.word);
      break;
    }
  }
  at = SkipSpaces(text, at);
  const struct {
    const char* word;
    int code;
  } types[] = {{"float", 1},  {"integer", 5}, {"int", 5},    {"point", 2},
               {"color", 3},  {"string", 4},  {"vector", 6}, {"normal", 7},
               {"hpoint", 8}, {"matrix", 9},  {"mpoint", 16}};
  for (const auto& t : types) {
    if (StartsWith(text, at, t.word)) {
      model.type = t.code;
      at += std::strlen(t.word);
      break;
    }
  }
  at = SkipSpaces(text, at);
  if (at < text.size() && text[at] == '[') {
    ++at;
    while (at < text.size() && std::strchr(" \t\n\v\f\r", text[at]) != nullptr && text[at] != '\0')
      ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      value = value * 10 + (text[at] - '0');
      if (value > quastor::maxDeclarationCount) value = quastor::maxDeclarationCount + 1LL;
    }
    if (negative) value = -value;
    model.count = value < 0                              ? 0
                  : value > quastor::maxDeclarationCount ? quastor::maxDeclarationCount
                                                         : static_cast<int>(value);
  }
  return model;
}

size_t PrefixLengthModel(const std::string& text) {
  const char* const words[] = {"constant", "uniform", "varying", "vertex", "float",
                               "integer",  "int",     "point",   "vector", "normal",
                               "hpoint",   "color",   "string",  "matrix", "mpoint"};
  size_t at = 0;
  for (const char* word : words) {
    size_t length = std::strlen(word);
    if (!StartsWith(text, at, word) || at + length >= text.size()) continue;
    char next = text[at + length];
    if (next != ' ' && next != '[') continue;
    at += length;
    if (next == '[') {
      size_t close = text.find(']', at);
      at = close == std::string::npos ? text.size() : close + 1;
    }
    at = SkipSpaces(text, at);
  }
  return at;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckDeclaration(const Declaration* declaration, const Model& model) {
  Check(declaration != nullptr);
  Check(declaration->storageClass == model.storageClass);
  Check(declaration->type == model.type);
  Check(declaration->count == model.count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the text a C caller can pass: up to the first NUL

  // The same name is declared on every run, so the table does not grow.
  const char* token = quastor::ParseDeclaration("fuzz declared", text.c_str(), nullptr, 0);
  Check(token == quastor::InternToken("fuzz declared"));
  Declaration* declared = quastor::LookupDeclaration("fuzz declared");
  CheckDeclaration(declared, ParseModel(text));
  Check(declared->token == token);

  // A formatted declaration parses back to the same class, type and length.
  char formatted[quastor::declarationTextSize];
  declared->Format(formatted, sizeof formatted);
  quastor::ParseDeclaration("fuzz formatted", formatted, nullptr, 0);
  Declaration* again = quastor::LookupDeclaration("fuzz formatted");
  Check(again != nullptr && again->storageClass == declared->storageClass);
  Check(again->type == declared->type);
  Check(again->count == declared->count || (declared->count == 0 && again->count == 1));

  size_t prefix = PrefixLengthModel(text);
  Check(static_cast<size_t>(quastor::DeclarationPrefixLength(text.c_str())) == prefix);

  // As a token: leading spaces are skipped, then the whole text may be a
  // declared name, else its inline prefix declares the bare name after it.
  // Tokens starting with "fuzz" name the two declarations above instead.
  size_t start = SkipSpaces(text, 0);
  std::string trimmed = text.substr(start);
  if (trimmed.compare(0, 4, "fuzz") == 0) return 0;
  Declaration* found = quastor::LookupDeclaration(text.c_str());
  size_t inlinePrefix = PrefixLengthModel(trimmed);
  if (found == nullptr) {
    Check(inlinePrefix == 0);
    return 0;
  }
  if (found->token == quastor::InternToken(trimmed.c_str())) return 0;  // a declared name
  Check(inlinePrefix > 0);
  std::string bare = trimmed.substr(SkipSpaces(trimmed, inlinePrefix));
  Check(found->token == quastor::InternToken(bare.c_str()));
  CheckDeclaration(found, ParseModel(trimmed.substr(0, inlinePrefix)));
  return 0;
}
