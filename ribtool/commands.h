// The commands of quastor-rib, each given the arguments after its name
// (already normalised, see command_line.h) and returning the exit status.
#ifndef QUASTOR_RIBTOOL_COMMANDS_H
#define QUASTOR_RIBTOOL_COMMANDS_H

#include <string>

#include "ribtool/command_line.h"  // ToolRequestSizeLimit: every parser of a command

namespace quastor {

// Prints "quastor-rib: message" and the usage on standard error; returns 2.
int UsageError(const std::string& message);

int Convert(int argc, char** argv);
int Stats(int argc, char** argv);
int Diff(int argc, char** argv);
int Split(int argc, char** argv);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_COMMANDS_H
