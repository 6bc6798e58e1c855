// Declaration strings and inline-declared tokens, checked against a small
// model of the declaration grammar kept here, apart from the parser:
// ParseDeclaration's class, type and length, its refusal of texts without a
// type and the word it names, DeclarationPrefixLength, and LookupDeclaration
// of a token carrying its declaration inline.
//
// Memory stays bounded over any number of runs: each run declares into a
// table of its own, destroyed at its end, and interns only names from a
// bounded set. The raw input goes only to the functions that intern nothing;
// an inline declaration is looked up as a token rebuilt from what the input
// declares, its length reduced below 100 and its name one of 64.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "symtab/declarations.h"
#include "symtab/symbol_table.h"
#include "symtab/tokens.h"

namespace {

using quastor::Declaration;

struct Model {
  int storageClass;
  int type;
  int count;
  size_t typeAt;  // where the type keyword belongs
};

bool StartsWith(const std::string& text, size_t at, const char* word) {
  return text.compare(at, std::strlen(word), word) == 0;
}

size_t SkipSpaces(const std::string& text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// Characters of the word at: up to a space, "[" or the end.
size_t WordLength(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != '[') ++end;
  return end - at;
}

Model ParseModel(const std::string& text) {
  Model model{quastor::classUniform, quastor::typeNone, 1, 0};
  size_t at = SkipSpaces(text, 0);
  const struct {
    const char* word;
    int code;
  } classes[] = {{"uniform", 2},  {"varying", 3},     {"vertex", 4},
                 {"constant", 1}, {"facevarying", 5}, {"facevertex", 6}};
  for (const auto& c : classes) {
    if (StartsWith(text, at, c.word)) {
      model.storageClass = c.code;
      at += std::strlen(c.word);
      break;
    }
  }
  at = SkipSpaces(text, at);
  // "reference" before the type makes the values strings, one an element.
  const bool reference = StartsWith(text, at, "reference") &&
                         (at + 9 == text.size() || text[at + 9] == ' ');
  if (reference) at = SkipSpaces(text, at + 9);
  model.typeAt = at;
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
  if (reference && model.type != quastor::typeNone) model.type = quastor::typeString;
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
  const char* const words[] = {"constant",   "uniform", "varying", "vertex", "facevarying",
                               "facevertex", "reference", "float", "integer", "int", "point",
                               "vector",     "normal",  "hpoint",  "color",  "string",
                               "matrix",     "mpoint"};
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

// The word a refusal names, as a string.
std::string Word(const char* word, int length) {
  Check(word != nullptr && length >= 0);
  return std::string(word, static_cast<size_t>(length));
}

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the text a C caller can pass: up to the first NUL
  quastor::Declarations table;

  // As a Declare text: accepted with the model's class, type and length, or
  // refused, naming the word where the type belongs.
  const Model model = ParseModel(text);
  const quastor::DeclarationParts parts = quastor::ParseDeclarationText(text.c_str());
  Check(parts.storageClass == model.storageClass && parts.type == model.type &&
        parts.count == model.count);
  const char* word = nullptr;
  int wordLength = -1;
  const bool refused = quastor::FindUnknownDeclarationWord(text.c_str(), &word, &wordLength);
  const char* token = quastor::ParseDeclaration(table, "fuzz declared", text.c_str(), nullptr, 0);
  Declaration* declared = quastor::LookupDeclaration(table, "fuzz declared");
  if (model.type == quastor::typeNone) {
    Check(refused && token == nullptr && declared == nullptr);
    Check(word == text.c_str() + model.typeAt);
    Check(Word(word, wordLength) == text.substr(model.typeAt, WordLength(text, model.typeAt)));
  } else {
    Check(!refused);
    Check(token == quastor::InternToken("fuzz declared"));
    CheckDeclaration(declared, model);
    Check(declared->token == token);

    // A formatted declaration parses back to the same class, type and length.
    char formatted[quastor::declarationTextSize];
    declared->Format(formatted, sizeof formatted);
    Check(quastor::ParseDeclaration(table, "fuzz formatted", formatted, nullptr, 0) != nullptr);
    Declaration* again = quastor::LookupDeclaration(table, "fuzz formatted");
    Check(again != nullptr && again->storageClass == declared->storageClass);
    Check(again->type == declared->type);
    Check(again->count == declared->count || (declared->count == 0 && again->count == 1));
  }

  size_t prefix = PrefixLengthModel(text);
  Check(static_cast<size_t>(quastor::DeclarationPrefixLength(text.c_str())) == prefix);

  // As a token: leading spaces are skipped, then its inline prefix declares
  // the bare name after it, unless the prefix holds class words only.
  // Tokens starting with "fuzz" name the two declarations above instead.
  size_t start = SkipSpaces(text, 0);
  std::string trimmed = text.substr(start);
  if (trimmed.compare(0, 4, "fuzz") == 0) return 0;
  size_t inlinePrefix = PrefixLengthModel(trimmed);
  const Model inlineModel = ParseModel(trimmed.substr(0, inlinePrefix));
  const bool inlineRefused = inlinePrefix > 0 && inlineModel.type == quastor::typeNone;
  word = nullptr;
  wordLength = -1;
  Check(quastor::FindUnknownInlineWord(text.c_str(), &word, &wordLength) == inlineRefused);
  if (inlinePrefix == 0 || inlineRefused) {
    if (inlineRefused) {
      size_t at = inlineModel.typeAt == inlinePrefix ? SkipSpaces(trimmed, inlinePrefix)
                                                     : inlineModel.typeAt;
      Check(word == text.c_str() + start + at);
      Check(Word(word, wordLength) == trimmed.substr(at, WordLength(trimmed, at)));
    }
    // Nothing is declared, so nothing is interned.
    Check(quastor::LookupDeclaration(table, text.c_str()) == nullptr);
    return 0;
  }

  // The inline declaration the input makes, rebuilt as a token of bounded
  // variety: its class and type, its length below 100, one of 64 names.
  const std::string bare = trimmed.substr(SkipSpaces(trimmed, inlinePrefix));
  const int count = inlineModel.count % 100;
  char declaration[quastor::declarationTextSize];
  quastor::FormatDeclaration(declaration, sizeof declaration, inlineModel.storageClass,
                             inlineModel.type, count);
  const std::string name = "name" + std::to_string(Hash(bare) % 64);
  const std::string rebuilt = std::string(declaration) + " " + name;
  Check(static_cast<size_t>(quastor::DeclarationPrefixLength(rebuilt.c_str())) ==
        std::strlen(declaration) + 1);
  Declaration* found = quastor::LookupDeclaration(table, rebuilt.c_str());
  CheckDeclaration(found,
                   Model{inlineModel.storageClass, inlineModel.type, count > 1 ? count : 1, 0});
  Check(std::strcmp(found->token, name.c_str()) == 0);
  Check(quastor::LookupDeclaration(table, rebuilt.c_str()) == found);  // cached
  Check(quastor::LookupDeclaration(table, name.c_str()) == nullptr);   // the bare name is not
  return 0;
}
