/*
 * Brings a command's arguments to one spelling and cuts its help out of the tool's texts.
 * NormaliseArguments and TakeRequestSizeLimit both consult the table in ValueOptions to tell an
 * option's value from the next argument. The second matches only the split form "--max-request
 * SIZE", so it has to run on what the first produced. The limit itself is kept in one process-wide
 * variable, which a forked child inherits as it stood at the fork.
 */
#include "ribtool/command_line.h"

#include <cstdint>  // SIZE_MAX
#include <map>

#include "parser/rib_parser.h"  // defaultRequestSizeLimit

namespace quastor {

void NormalisedArguments::Add(std::string argument) {
  // Each string has its own heap allocation because a short string may keep its characters inside
  // the object: in a plain vector of strings, growth would move them and leave pointers_ dangling.
  // Moving the whole object keeps the pointers valid too.
  storage_.push_back(std::unique_ptr<std::string>(new std::string(std::move(argument))));
  pointers_.push_back(&(*storage_.back())[0]);
}

const std::vector<std::string>* ValueOptions(const std::string& command) {
  // An option that takes a value must be listed here, or its "=" and joined forms are not split. A
  // flag stays out: "--gzip=1" passes through whole and convert refuses it as unknown.
  static const std::map<std::string, std::vector<std::string>> options = {
      {"convert", {"-o", "--gzip-level", "--output-dir", "-j", "--max-request"}},
      {"print", {"--indent", "--max-request"}},
      {"check", {"--searchpath", "--shader-ext", "--max-request"}},
      {"stats", {"--max-request"}},
      {"diff", {"--tolerance", "--max", "--max-request"}},
      {"split", {"-o", "--frame", "--max-request"}},
  };
  const auto found = options.find(command);
  return found == options.end() ? nullptr : &found->second;
}

bool NormaliseArguments(const std::string& command, int argc, char* const* argv,
                        NormalisedArguments* out) {
  static const std::vector<std::string> none;
  const std::vector<std::string>* known = ValueOptions(command);
  const std::vector<std::string>& takesValue = known != nullptr ? *known : none;
  auto takes = [&](const std::string& option) {
    for (const std::string& o : takesValue) {
      if (o == option) return true;
    }
    return false;
  };
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded) {
      out->Add(argument.size() > 1 && argument[0] == '-' ? "./" + argument : argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return true;
    if (takes(argument)) {
      out->Add(argument);
      // An option that comes last is passed on alone, so that the command itself can say its value
      // is missing.
      if (i + 1 < argc) out->Add(argv[++i]);
      continue;
    }
    const size_t equals = argument.find('=');
    // Only the first "=" splits: "--output-dir=a=b" gives the value "a=b", and "--output-dir=" an
    // empty one.
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos &&
        takes(argument.substr(0, equals))) {
      out->Add(argument.substr(0, equals));
      out->Add(argument.substr(equals + 1));
      continue;
    }
    // "-j4" becomes "-j" "4". An "=" here belongs to the value: "-o=x" names the file "=x".
    if (argument.size() > 2 && argument[0] == '-' && argument[1] != '-' &&
        takes(argument.substr(0, 2))) {
      out->Add(argument.substr(0, 2));
      out->Add(argument.substr(2));
      continue;
    }
    out->Add(argument);
  }
  return false;
}

bool ParseByteSize(const char* text, size_t most, size_t* bytes) {
  size_t value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const size_t digit = static_cast<size_t>(*p - '0');
    // Tested before multiplying, since value * 10 + digit would wrap round silently.
    if (value > (SIZE_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  if (p == text) return false;
  int shift = 0;
  switch (*p) {
    case 'K':
    case 'k':
      shift = 10;
      break;
    case 'M':
    case 'm':
      shift = 20;
      break;
    case 'G':
    case 'g':
      shift = 30;
      break;
    default:
      break;
  }
  if (shift != 0) ++p;
  // The limit is shifted down rather than the value up, so nothing can overflow: with a most of
  // 16G, "17G" compares 17 with 16. Trailing text such as the B of "1KB" is refused here.
  if (*p != '\0' || value == 0 || value > (most >> shift)) return false;
  *bytes = value << shift;
  return true;
}

bool TakeRequestSizeLimit(const std::string& command, NormalisedArguments* arguments, size_t* limit,
                          std::string* refusal) {
  const std::vector<std::string>* known = ValueOptions(command);
  NormalisedArguments rest;
  // The arguments are replaced only on success. On a refusal they stay whole, though *limit may
  // already hold an earlier SIZE; without the option it keeps the caller's value.
  char** values = arguments->values();
  for (int i = 0; i < arguments->count(); ++i) {
    const std::string argument = values[i];
    if (argument == "--max-request") {
      if (i + 1 == arguments->count()) {
        *refusal = "--max-request needs a size";
        return false;
      }
      const char* size = values[++i];
      if (!ParseByteSize(size, mostRequestSizeLimit, limit)) {
        *refusal = std::string("--max-request takes a size in bytes from 1 to 16G (K, M and G ") +
                   "are 1024, 1024^2 and 1024^3), not " + size;
        return false;
      }
      continue;
    }
    rest.Add(argument);
    bool takesValue = false;
    if (known != nullptr) {
      for (const std::string& option : *known) takesValue = takesValue || option == argument;
    }
    if (takesValue && i + 1 < arguments->count()) rest.Add(values[++i]);
  }
  *arguments = std::move(rest);
  return true;
}

namespace {

size_t toolRequestSizeLimit = RibParser::defaultRequestSizeLimit;

}  // namespace

size_t ToolRequestSizeLimit() { return toolRequestSizeLimit; }
void SetToolRequestSizeLimit(size_t bytes) { toolRequestSizeLimit = bytes; }

namespace {

// The lines of text, each with its newline.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = text; *c != '\0'; ++c) {
    line += *c;
    if (*c == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  // A last line without a newline gets one, as CommandHelp joins lines directly and indexes past
  // their margin.
  if (!line.empty()) lines.push_back(line + "\n");
  return lines;
}

}  // namespace

std::string CommandHelp(const std::string& command, const char* usage, const char* help) {
  std::string result;
  // The trailing space keeps a command from matching a longer name that begins with it; a usage
  // line therefore needs a space after the command.
  const std::string named = "quastor-rib " + command + " ";
  for (const std::string& line : Lines(usage)) {
    const size_t at = line.find(named);
    if (at == std::string::npos) continue;
    result += (result.empty() ? "usage: " : "       ") + line.substr(at);
  }
  result += "\n";
  // The paragraphs: the introduction, the command list, then the rest.
  int paragraph = 0;
  bool inSection = false;
  std::string rest;
  for (const std::string& line : Lines(help)) {
    // Blank lines do the counting, so exactly one may separate the introduction from the list. The
    // one that ends the list is dropped, because the return adds its own.
    if (line == "\n") {
      ++paragraph;
      inSection = false;
      if (paragraph > 2) rest += line;
      continue;
    }
    if (paragraph == 1) {
      // Exactly two spaces start an entry; deeper lines continue the current one. For "split", the
      // character at index 7 must be a space.
      if (line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
        inSection = line.compare(2, command.size(), command) == 0 &&
                    (line.size() > command.size() + 2 && line[command.size() + 2] == ' ');
      }
      if (inSection) result += line;
    } else if (paragraph >= 2) {
      rest += line;
    }
  }
  return result + "\n" + rest;
}

}  // namespace quastor
