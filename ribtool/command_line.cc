#include "ribtool/command_line.h"

#include <map>

namespace quastor {

void NormalisedArguments::Add(std::string argument) {
  storage_.push_back(std::unique_ptr<std::string>(new std::string(std::move(argument))));
  pointers_.push_back(&(*storage_.back())[0]);
}

const std::vector<std::string>* ValueOptions(const std::string& command) {
  static const std::map<std::string, std::vector<std::string>> options = {
      {"convert", {"-o", "--gzip-level", "--output-dir", "-j"}},
      {"print", {"--indent"}},
      {"check", {"--searchpath", "--shader-ext"}},
      {"stats", {}},
      {"diff", {"--tolerance", "--max"}},
      {"split", {"-o", "--frame"}},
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
      if (i + 1 < argc) out->Add(argv[++i]);
      continue;
    }
    const size_t equals = argument.find('=');
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos &&
        takes(argument.substr(0, equals))) {
      out->Add(argument.substr(0, equals));
      out->Add(argument.substr(equals + 1));
      continue;
    }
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
  if (!line.empty()) lines.push_back(line + "\n");
  return lines;
}

}  // namespace

std::string CommandHelp(const std::string& command, const char* usage, const char* help) {
  std::string result;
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
    if (line == "\n") {
      ++paragraph;
      inSection = false;
      if (paragraph > 2) rest += line;
      continue;
    }
    if (paragraph == 1) {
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
