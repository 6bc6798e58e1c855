// quastor-rib: converts RIB between its encodings, checks it, prints it
// indented, counts it, compares two streams and splits one into frames.
// Only RIB (or a command's report) goes to standard output; messages go to
// standard error. Exit status: 0 success (for check: no error found; for
// diff: no difference), 1 when the input had errors (for check: an error,
// or with --strict a warning; for diff: a difference), 2 for a usage error
// or an input or output that cannot be opened.
#include <cerrno>   // errno: why an input cannot be opened
#include <cstdio>   // fputs, fprintf
#include <cstdlib>  // strtol
#include <cstring>  // strchr, strcmp, strerror
#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "ri/version.h"  // QUASTOR_VERSION_STRING: --version
#include "rib/rib_writer.h"
#include "ribtool/command_line.h"
#include "ribtool/commands.h"
#include "ribtool/indenting_context.h"
#include "ribtool/rib_checker.h"
#include "ribtool/rib_copy.h"
#include "ribtool/rib_references.h"
#include "ribtool/tool_io.h"

namespace quastor {
namespace {

// UsageError prints this after its message, on standard error; --help prints it after the long
// text, on standard output.
const char usage[] =
    "usage: quastor-rib convert [--ascii | --binary] [--gzip] [--gzip-level N] [-o OUT] [IN... | -]\n"
    "       quastor-rib check [--archive] [--references] [--searchpath KIND=DIRS]\n"
    "                         [--shader-ext EXT] [--quiet | --verbose] [--strict] [IN... | -]\n"
    "       quastor-rib print [--indent N] [IN... | -]\n"
    "       quastor-rib convert [OPTIONS] --output-dir DIR [-j N] IN...\n"
    "       quastor-rib stats [--json] [IN... | -]\n"
    "       quastor-rib diff [--tolerance T] [--max N] A B\n"
    "       quastor-rib split [--ascii | --binary] [-o PATTERN] [--frame N] [IN | -]\n"
    "       quastor-rib COMMAND --help\n"
    "       quastor-rib --help | --version\n";

// Besides --help, this serves each command's own help, for which CommandHelp is given both texts.
// It repeats values set in the code, such as print's indent of 2 and check's three shader
// extensions, so a change to one of those has to be made here too.
const char help[] =
    "quastor-rib: reads RIB (ASCII, binary or both mixed, gzip-compressed or not)\n"
    "and converts, checks, prints, counts, compares or splits it. Without IN, or\n"
    "with -, standard input is read. convert and print read several inputs in\n"
    "order as one stream; check and stats take each input on its own.\n"
    "\n"
    "  convert   writes the inputs as one RIB stream, with one header\n"
    "    --ascii   all values as text (the default)\n"
    "    --binary  floats and float arrays in the binary encoding\n"
    "    --gzip    compress the output with gzip, on every processor\n"
    "    --gzip-level N  compression level, 0 (none) to 9 (smallest); default 1;\n"
    "              implies --gzip\n"
    "    -o OUT    write to OUT instead of standard output: to a new file beside\n"
    "              it, renamed to OUT once complete\n"
    "  check     reports, with file and line, blocks that are not balanced,\n"
    "            requests where they are not allowed (options in a world block,\n"
    "            primitives outside one, motion blocks that do not hold one request\n"
    "            per time), undeclared parameters, parameters whose values are more\n"
    "            or fewer than their class counts take, primitives without\n"
    "            positions, malformed and unknown requests (errors), and light or\n"
    "            object handles given twice (warnings); one line each:\n"
    "            FILE:LINE: error: REQUEST: MESSAGE (or warning:, and FILE: byte N\n"
    "            for a binary request)\n"
    "    --archive     check every input as an archive of world-level content\n"
    "                  (what ReadArchive reads in a world block). Without it, an\n"
    "                  input whose first primitive or shading plugin outside an\n"
    "                  object block comes before any WorldBegin, FrameBegin or\n"
    "                  option request is checked so from there on\n"
    "    --references  also look up every archive (ReadArchive, Procedural\n"
    "                  \"DelayedReadArchive\"), shader and texture the stream names,\n"
    "                  along its Option \"searchpath\" paths and then in its own\n"
    "                  directory; a missing one is an error (the standard shaders,\n"
    "                  such as plastic and pointlight, need no file); archives found\n"
    "                  are checked too, each once, and one that reads itself is an\n"
    "                  error\n"
    "    --searchpath KIND=DIRS  what \"@\" stands for in the stream's search path\n"
    "                  of KIND (archive, texture or shader), and the path before\n"
    "                  the stream sets one\n"
    "    --shader-ext EXT  one more extension of a compiled shader, beside .slo,\n"
    "                  .sdl and .oso\n"
    "    --quiet       print nothing: the status alone tells\n"
    "    --verbose     also say, in a note line, where an input began to be\n"
    "                  checked as an archive\n"
    "    --strict      warnings, too, make the status 1\n"
    "  print     writes ASCII RIB with nested blocks indented\n"
    "    --indent N  spaces per level (default 2), for at most 32 levels\n"
    "              (no --binary: the indentation is for reading, and binary\n"
    "              floats are not text; convert --binary writes them)\n"
    "  convert --output-dir DIR  converts each input on its own into DIR, under\n"
    "            its own base name, with the options above but -o\n"
    "    -j N      run N conversions at once (default 1); each one's messages\n"
    "              come together, and the status is the worst of them\n"
    "  stats     counts, for each input, every request and the bytes each kind\n"
    "            takes (from its start to the next request's, uncompressed),\n"
    "            the primitives and their vertices (the points of P, Pw or Pz),\n"
    "            the frames and the archives read (ReadArchive, Procedural\n"
    "            DelayedReadArchive); heaviest first\n"
    "    --json    the same as one JSON object\n"
    "  diff      compares two RIB streams request by request, whatever their\n"
    "            encodings, and reports the first differing requests with their\n"
    "            lines (byte offsets in binary RIB) in both; comments and\n"
    "            version requests do not count; a value may stand alone or as\n"
    "            an array of one; status 0 when equal, 1 when not, 2 when an\n"
    "            input is unreadable or malformed\n"
    "    --tolerance T  numbers may differ by T relative to the larger\n"
    "              (default 0: exactly equal)\n"
    "    --max N   report at most N requests (default 10), then how many more\n"
    "  split     writes each frame (FrameBegin to FrameEnd) of one input to a\n"
    "            file of its own, a whole RIB stream with its header, headed by\n"
    "            the requests before the frame (before the first frame and\n"
    "            between earlier frames); each file is written under a new name\n"
    "            and renamed when complete\n"
    "    --ascii, --binary  the encoding, as for convert\n"
    "    -o PATTERN  the file names: one %d conversion (flags 0, -, + or space\n"
    "              and a width allowed; %% is a percent sign) for the frame\n"
    "              number; default frame.%04d.rib\n"
    "    --frame N  write only frame N\n"
    "\n"
    "Options that take a value take it as the next argument or after =\n"
    "(--indent=4); -- ends the options, so that a name after it may begin\n"
    "with -. convert -o - writes to standard output.\n"
    "\n"
    "Every command takes --max-request SIZE: the most bytes one request may hold\n"
    "(its values as read, strings and names included), in bytes or with K, M or\n"
    "G for 1024, 1024^2 or 1024^3 bytes, from 1 to 16G; default 1G. A larger\n"
    "request is an error, passed over without being kept.\n"
    "\n"
    "Exit status: 0 success (check: no error found; diff: no difference), 1\n"
    "errors in the input (check: an error, or with --strict a warning; diff: a\n"
    "difference), 2 usage error or unreadable input.\n";

}  // namespace

// Returns the exit status, so that a caller can report and leave in one statement. It stands
// outside the unnamed namespaces and can therefore be called from other source files.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "quastor-rib: %s\n%s", message.c_str(), usage);
  return exitUsage;
}

namespace {

// Copies all inputs as one stream through an IndentingContext into a text writer. argv starts
// after the command name. The whole command line is read before any input is opened, so a usage
// error leaves standard output empty.
int Print(int argc, char** argv) {
  long indent = 2;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--indent") == 0) {
      if (i + 1 == argc) return UsageError("--indent needs a number");
      char* end;
      indent = std::strtol(argv[++i], &end, 10);
      // The first test catches text without a number, the second a number with something after it,
      // such as "4x". A number too large for long comes back from strtol as the largest or
      // smallest long, so the range test refuses it.
      if (end == argv[i] || *end != '\0' || indent < 0 || indent > 64) {
        return UsageError(std::string("--indent takes a number from 0 to 64, not ") + argv[i]);
      }
    } else if (std::strcmp(argument, "--binary") == 0) {
      return UsageError(
          "print writes text indented for reading, and binary floats are not text: use "
          "convert --binary");
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for print");
    } else {
      names.push_back(argument);
    }
  }
  Inputs inputs;
  if (!inputs.Open(names)) return exitUsage;
  // This is the value of the "binary" parameter below, so 0 asks for text. RI_NULL ends that
  // parameter list.
  RtInt ascii = 0;
  RibWriter writer(nullptr, "binary", &ascii, RI_NULL);
  IndentingContext printer(writer, static_cast<int>(indent));
  CountedErrors messages;
  int errors;
  {
    // The inner block ends the life of counted before messages.Lines() is read below.
    StandardErrorThrough counted(messages.stream());
    errors = CopyRib(writer, &printer, inputs.data(), inputs.size(), messages.stream());
    // A failed output counts as one more error, so a copy that met no bad request can still end
    // with status 1.
    errors += OutputFailed(writer);
  }
  // A line in messages is enough for status 1, even when the copy itself returned no errors.
  return errors > 0 || messages.Lines() > 0 ? exitFound : 0;
}

// Runs every input, and every archive found through it, past one checker and one parser, so the
// error and warning counts add up over the whole command. The options only set local variables at
// first; the objects are built after the last argument has been read, which makes the order of
// options and names irrelevant.
int Check(int argc, char** argv) {
  bool quiet = false, verbose = false, strict = false, archives = false, references = false;
  RibReferences::SearchPaths defaults;
  // The extensions of compiled shaders that are known from the start; each --shader-ext adds one
  // and removes none.
  std::vector<std::string> extensions = {".slo", ".sdl", ".oso"};
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(argument, "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argument, "--strict") == 0) {
      strict = true;
    } else if (std::strcmp(argument, "--archive") == 0) {
      archives = true;
    } else if (std::strcmp(argument, "--references") == 0) {
      references = true;
    } else if (std::strcmp(argument, "--shader-ext") == 0) {
      if (i + 1 == argc || argv[i + 1][0] == '\0') {
        return UsageError("--shader-ext needs an extension");
      }
      const char* extension = argv[++i];
      // The dot may be left out: "abc" is stored as ".abc", and ".abc" as it stands.
      extensions.push_back(extension[0] == '.' ? extension : std::string(".") + extension);
    } else if (std::strcmp(argument, "--searchpath") == 0) {
      if (i + 1 == argc) return UsageError("--searchpath needs KIND=DIRS");
      const char* value = argv[++i];
      const char* equals = std::strchr(value, '=');
      // Without an "=" kind is empty, matches none of the three names and ends in the usage error
      // below. That is why equals can be used without a null test further down. For
      // "texture=/a:/b" kind is "texture" and the path "/a:/b".
      const std::string kind(value, equals != nullptr ? static_cast<size_t>(equals - value) : 0);
      const int which = kind == "archive"   ? RibReferences::archive
                        : kind == "texture" ? RibReferences::texture
                        : kind == "shader"  ? RibReferences::shader
                                            : -1;
      if (which < 0) {
        return UsageError(std::string("--searchpath takes archive=DIRS, texture=DIRS or "
                                      "shader=DIRS, not ") +
                          value);
      }
      // A second --searchpath of the same KIND replaces the first; the directories are not joined.
      defaults.path[which] = equals + 1;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for check");
    } else {
      names.push_back(argument);
    }
  }
  // Tested after the loop, so the two are refused in either order.
  if (quiet && verbose) return UsageError("--quiet and --verbose exclude each other");
  if (names.empty()) names.push_back("-");
  // With --quiet the checker gets no stream to print on. The exit status does not depend on one,
  // as it comes from the checker's counts.
  RibChecker checker(quiet ? nullptr : stderr);
  checker.SetNotes(verbose);
  checker.SetArchives(archives);
  // Built even without --references, because the loop over the inputs calls it in either case; the
  // option only decides whether the checker is told of it.
  RibReferences lookups(defaults, extensions);
  if (references) checker.SetReferences(&lookups);
  // Parser and checker need each other: the parser is built on the checker, which is then given
  // the parser's address. Both live until the function returns, as do the objects the hooks below
  // capture by reference.
  RibParser parser(checker);
  // The limit was stored by main before this command was started.
  parser.SetRequestSizeLimit(ToolRequestSizeLimit());
  checker.SetParser(&parser);
  // What the parser itself has to say goes to the checker, like the unknown requests below.
  parser.SetMessageHook([&](const std::string& where, const std::string& text) {
    checker.ParserMessage(where, text);
  });
  parser.SetUnknownRequestHook([&](const RawRequest& request) { checker.UnknownRequest(request); });
  // An empty hook: comments in the input are dropped.
  parser.SetCommentHook([](const char*, const char*) {});
  // Each input is read once, as it comes: standard input and pipes too.
  // One that cannot be opened does not keep the others from being checked;
  // it is reported after them, and the status is 2. The archives an input
  // names are checked after it, each once.
  std::vector<std::string> unopened;
  // Checks one stream from opening to FinishInput. The checker must be told what kind of stream
  // begins before the parser sends it the first request. worldLevel is used only when archive is
  // true.
  auto checkOne = [&](const char* name, bool archive, bool worldLevel) {
    FILE* file = OpenInput(name);
    if (file == nullptr) {
      // Saved at once, since building the message allocates memory and may change errno.
      const int error = errno;
      unopened.push_back(std::string("quastor-rib: cannot open ") + name + ": " +
                         std::strerror(error) + "\n");
      return;
    }
    if (archive) {
      checker.BeginArchive(worldLevel);
    } else {
      checker.BeginInput();
    }
    parser.ParseStream(file, name);
    // Standard input was not opened here, so it is left open.
    if (file != stdin) std::fclose(file);
    checker.FinishInput();
  };
  for (const char* name : names) {
    // Comes before the parsing, so that lookups knows which input the names that follow belong to.
    lookups.BeginInput(name);
    checkOne(name, false, false);
    RibReferences::Archive archive;
    // Next is asked again after each archive, so archives named inside an archive get their turn
    // too. The loop ends when none is left, and only then does the next input begin.
    while (lookups.Next(&archive)) {
      lookups.BeginArchive(archive);
      checkOne(archive.path.c_str(), true, archive.worldLevel);
    }
  }
  // --quiet drops these messages, but the status is still 2.
  if (!quiet) {
    for (const std::string& message : unopened) std::fputs(message.c_str(), stderr);
  }
  // Warnings count only with --strict: an input with one warning and no error gives 0 without it
  // and 1 with it.
  const bool found = checker.Errors() > 0 || (strict && checker.Warnings() > 0);
  // An input that could not be opened outweighs anything found: with one missing file and one
  // faulty file the status is 2, not 1.
  return !unopened.empty() ? exitUsage : found ? exitFound : 0;
}

}  // namespace
}  // namespace quastor

// Answers --help, -h and --version itself, but only as the first argument. Otherwise it looks the
// command up, prepares its arguments and the request size limit, and returns what the command
// returns.
int main(int argc, char** argv) {
  using namespace quastor;
  if (argc < 2) return UsageError("no command given");
  const char* command = argv[1];
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
    std::fputs(help, stdout);
    std::fputs("\n", stdout);
    std::fputs(usage, stdout);
    return 0;
  }
  if (std::strcmp(command, "--version") == 0) {
    // The version macro has to be a string literal, as the compiler joins it with its neighbours.
    std::fputs("quastor-rib " QUASTOR_VERSION_STRING "\n", stdout);
    return 0;
  }
  // run gets the arguments after the command name and returns the exit status of the process.
  struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
  };
  // Names are compared whole, so no abbreviation works. A new command needs an entry here and its
  // lines in usage and help.
  static const Command commands[] = {{"convert", Convert}, {"print", Print}, {"check", Check},
                                     {"stats", Stats},     {"diff", Diff},   {"split", Split}};
  for (const Command& c : commands) {
    if (std::strcmp(command, c.name) != 0) continue;
    NormalisedArguments arguments;
    // True means that help for this command was asked for: it is printed and nothing is run. The 2
    // skips the program's name and the command's.
    if (NormaliseArguments(command, argc - 2, argv + 2, &arguments)) {
      std::fputs(CommandHelp(command, usage, help).c_str(), stdout);
      return 0;
    }
    // Stays in force when the arguments set no limit.
    size_t limit = RibParser::defaultRequestSizeLimit;
    std::string refusal;
    // --max-request is dealt with here for all commands. It has to be gone from the arguments
    // before run, since Print and Check refuse any option they don't list.
    if (!TakeRequestSizeLimit(command, &arguments, &limit, &refusal)) return UsageError(refusal);
    // Must come before run: Check reads the limit back when it sets up its parser.
    SetToolRequestSizeLimit(limit);
    return c.run(arguments.count(), arguments.values());
  }
  // Reached only when no entry matched, because a match returns from inside the loop.
  return UsageError(std::string("unknown command ") + command);
}
